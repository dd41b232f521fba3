; The program's entry on a bare PC: a Multiboot kernel. QEMU's -kernel, GRUB and ISOLINUX's
; mboot.c32 start it as any Multiboot kernel, and the floppy's own loader (loader.asm) starts
; it the same way, from the same header: the header's address fields (flag 16) say where the
; flat image loads, where its data ends and where it starts, so a loader needs no ELF.
;
; The loader leaves 32-bit protected mode with flat segments, interrupts off, EAX the
; Multiboot magic and EBX the address of its information. The entry clears the BSS, takes its
; own stack and descriptor table and calls BareMain(magic, information), which never returns.

bits 32

MULTIBOOT_MAGIC equ 1BADB002h
MULTIBOOT_FLAGS equ (1 << 1) | (1 << 16)    ; memory information; the address fields

CODE32_SELECTOR equ 08h
DATA32_SELECTOR equ 10h

extern BareMain
extern __image_start, __data_end, __bss_start, __bss_end

section .multiboot progbits alloc noexec nowrite align=4
multiboot_header:
        dd      MULTIBOOT_MAGIC
        dd      MULTIBOOT_FLAGS
        dd      -(MULTIBOOT_MAGIC + MULTIBOOT_FLAGS)
        dd      multiboot_header        ; header_addr
        dd      __image_start           ; load_addr
        dd      __data_end              ; load_end_addr
        dd      __bss_end               ; bss_end_addr
        dd      entry                   ; entry_addr

section .text
global entry
entry:
        cli
        cld
        mov     esi, eax                ; the magic and the information survive the clearing
        mov     ebp, ebx
        mov     edi, __bss_start
        mov     ecx, __bss_end
        sub     ecx, edi
        shr     ecx, 2
        xor     eax, eax
        rep stosd
        mov     esp, stack_top
        lgdt    [gdt_descriptor]
        jmp     CODE32_SELECTOR:.reloaded
.reloaded:
        mov     ax, DATA32_SELECTOR
        mov     ds, ax
        mov     es, ax
        mov     fs, ax
        mov     gs, ax
        mov     ss, ax
        push    ebp
        push    esi
        call    BareMain
.stopped:
        cli
        hlt
        jmp     .stopped

; The descriptor table: flat 32-bit code and data, and the 16-bit code and data segments of
; the real-mode low area, whose base SetLowAreaBase sets.
section .data
align 8
global gdt
gdt:
        dq      0
        dq      00CF9A000000FFFFh       ; 08h: code, base 0, 4 GiB, 32-bit
        dq      00CF92000000FFFFh       ; 10h: data, base 0, 4 GiB
        dq      00009A000000FFFFh       ; 18h: code, base set later, 64 KiB, 16-bit
        dq      000092000000FFFFh       ; 20h: data, base set later, 64 KiB
gdt_end:
gdt_descriptor:
        dw      gdt_end - gdt - 1
        dd      gdt

section .bss
align 16
stack:
        resb    256 * 1024
stack_top:
