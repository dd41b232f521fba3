; The real-mode half (real_mode.asm, assembled to a flat binary first) as data of the 32-bit
; program, which copies it into its low area below 1 MiB before the first real-mode call.
; REAL_MODE_BINARY names the binary's path.

bits 32

section .rodata
align 16
global RealModeImage, RealModeImageEnd
RealModeImage:
        incbin  REAL_MODE_BINARY
RealModeImageEnd:
