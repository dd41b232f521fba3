; The floppy's boot sector: it reads the floppy's own loader (loader.asm) from the reserved
; sectors that follow it on the first track, 0000:8000h on, and jumps to it with the boot
; drive in DL. Its BIOS parameter block is floppy_image.py's, which writes bytes 3 to 61 as
; the floppy's layout has them; the sector reads the reserved sectors' count from there.

bits 16
org 7C00h

LOADER          equ 8000h

        jmp     short start
        nop
parameters:
        times 59 db 0                   ; the OEM name and the parameter block, written later
RESERVED_SECTORS equ parameters + 11    ; the offsets of the block's fields in the sector
SECTORS_PER_TRACK equ parameters + 21

start:
        cli
        xor     ax, ax
        mov     ds, ax
        mov     es, ax
        mov     ss, ax
        mov     sp, 7C00h
        sti
        jmp     0:.normalized           ; some BIOSes jump to 07C0:0000
.normalized:
        mov     [drive], dl
        mov     si, 3                   ; tries
.read:
        mov     ax, [RESERVED_SECTORS]
        dec     ax                      ; the reserved sectors after this one
        jz      fail
        cmp     ax, [SECTORS_PER_TRACK]
        jae     fail                    ; the loader must lie on the first track
        mov     ah, 02h                 ; read AL sectors
        mov     cx, 0002h               ; cylinder 0, sector 2
        xor     dh, dh                  ; head 0
        mov     dl, [drive]
        mov     bx, LOADER
        int     13h
        jnc     loaded
        xor     ah, ah                  ; reset the drive, then again
        mov     dl, [drive]
        int     13h
        dec     si
        jnz     .read
fail:
        mov     si, message
.show:
        lodsb
        test    al, al
        jz      .stop
        mov     ah, 0Eh
        mov     bx, 0007h
        int     10h
        jmp     .show
.stop:
        cli
        hlt
        jmp     .stop
loaded:
        mov     dl, [drive]
        jmp     0:LOADER

drive:
        db      0
message:
        db      "torvanix: the floppy's loader cannot be read", 13, 10, 0

        times 510 - ($ - $$) db 0
        dw      0AA55h
