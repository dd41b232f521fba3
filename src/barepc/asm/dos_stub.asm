; TORVANIX.EXE's own part: the DOS program's stub, an MZ executable whose load module is this
; code alone. The program's flat image (the kind the floppy's loader loads) and the offsets of
; its absolute addresses follow it in the file, as tools/dos_program.py appends them: the stub
; reads them from its own file, puts the image in memory above 1 MiB that it borrows from XMS
; (HIMEM.SYS) or, without XMS, from the BIOS, moves its absolute addresses to where it lies,
; and starts it as a Multiboot loader does, in 32-bit protected mode. The program comes back
; through its real-mode half (real_mode.asm, kind 2: leave) to the stub's `leave`, which gives
; DOS back what it found (CR0, the interrupt table's register, the PIT's mode, the PIC masks,
; the BIOS's clock, A20, the XMS block, the Ctrl-C and critical-error vectors, the video mode
; and cursor) and exits through INT 21h function 4Ch with the program's status.
;
; Real mode only: where DOS runs in virtual-8086 mode (EMM386, a DPMI host) the stub says so
; and exits with status 2, as it does without a 386. Assembled with TORVANIX_REPORT_V86, it
; takes every processor for one in virtual-8086 mode, to test that refusal.

bits 16

HEADER_BYTES    equ 32
LOAD_BYTES      equ HEADER_BYTES + (text_end - text_start)
%include "low_area.inc"
; The low area's memory: the area, and room to move its buffer off a 64 KiB boundary.
LOW_AREA_ROOM   equ AREA_SIZE + BUFFER_SIZE
; Memory beyond the load module: the stub's data and stack, then the low area's room.
EXTRA_PARAGRAPHS equ (bss_end - bss_start + 15) / 16 + 2 + LOW_AREA_ROOM / 16
READ_BYTES      equ 8000h           ; the file is read into the low area 32 KiB at a time

; The payload's header, which dos_program.py writes after the load module.
P_MAGIC         equ 0               ; "TORVANIX" "DOS1"
P_IMAGE_BYTES   equ 12              ; the flat image's bytes, which follow the header
P_MEMORY_BYTES  equ 16              ; the image's extent in memory, its BSS included
P_LINK_BASE     equ 20              ; the address it is linked at
P_ENTRY         equ 24              ; its entry, as linked
P_FIXUPS        equ 28              ; the count of 32-bit fixups after the image
PAYLOAD_HEADER_BYTES equ 32

; The memory above 1 MiB: the image's, its fixups' for a moment, then the arena at least this
; big, and at most this much of it all.
LEAST_ARENA_KB  equ 1024
MOST_KB         equ 16 * 1024

CODE32_FLAT     equ 08h
DATA32_FLAT     equ 10h
CODE32_STUB     equ 18h             ; based at the stub, for its own 32-bit code
CODE16_STUB     equ 20h
DATA16_STUB     equ 28h

MULTIBOOT_LOADER_MAGIC equ 2BADB002h
STATUS_REFUSED  equ 2

section .head start=0
        dw      'MZ'
        dw      LOAD_BYTES % 512                ; bytes in the last page
        dw      (LOAD_BYTES + 511) / 512        ; pages
        dw      0                               ; no relocations
        dw      HEADER_BYTES / 16
        dw      EXTRA_PARAGRAPHS                ; the least memory beyond the load module,
        dw      EXTRA_PARAGRAPHS                ; and the most: DOS keeps the rest
        dw      0                               ; SS, from the load module's start
        dw      stack_top                       ; SP
        dw      0                               ; checksum
        dw      start                           ; IP
        dw      0                               ; CS
        dw      1Ch                             ; the relocation table, empty
        dw      0                               ; no overlay
        times   HEADER_BYTES - ($ - $$) db 0

section .text follows=.head vstart=0
text_start:

; ---------------------------------------------------------------------------------------------
; The start, entered by DOS with DS and ES the PSP's segment: the refusals first, in 8086 code
; until there is a 386, then the program read in and started.

start:
        mov     ax, cs
        mov     ds, ax
        push    es                      ; the PSP
        push    ds
        pop     es
        mov     di, bss_start           ; DOS leaves memory past the load module as it was
        mov     cx, stack_bottom - bss_start
        xor     al, al
        cld
        rep stosb
        pop     word [psp]
        call    has_386
        jnc     .386
        mov     si, text_no_386
        jmp     refuse
.386:
%ifdef TORVANIX_REPORT_V86
        jmp     short .v86
%endif
        smsw    ax
        test    al, 1                   ; PE in real mode's DOS: virtual-8086 mode
        jz      .real
.v86:
        mov     si, text_v86
        jmp     refuse
.real:
        mov     ah, 30h
        int     21h
        mov     [handover.dos_version], ax
        cmp     al, 3
        jae     .dos3
        mov     si, text_old_dos
        jmp     refuse
.dos3:
        call    hook_vectors
        call    copy_arguments
        call    place_low_area
        call    open_program
        jc      fail
        call    read_payload_header
        jc      fail
        call    find_memory
        jc      fail
        call    turn_on_a20
        jc      fail
        call    load_image
        jc      fail
        mov     ah, 3Eh
        mov     bx, [file]
        int     21h
        mov     byte [file_open], 0
        call    save_machine
        call    build_information
        jmp     enter_program

; Returns CF clear on a 386 or later: an 8086 keeps FLAGS bits 12 to 15 set, a 286 in real
; mode keeps bits 12 to 14 clear. FLAGS are left as found.
has_386:
        pushf
        pushf
        pop     ax
        and     ax, 0FFFh
        push    ax
        popf
        pushf
        pop     ax
        and     ax, 0F000h
        cmp     ax, 0F000h
        je      .not
        pushf
        pop     ax
        or      ax, 7000h               ; NT and IOPL
        push    ax
        popf
        pushf
        pop     ax
        test    ax, 7000h
        jz      .not
        popf
        clc
        ret
.not:
        popf
        stc
        ret

; Says the text at SI and exits with STATUS_REFUSED; 8086 code, for the refusals before
; anything is taken.
refuse:
        call    say
        mov     ax, 4C00h | STATUS_REFUSED
        int     21h

; Gives back what was taken, says the text at SI and exits with STATUS_REFUSED.
fail:
        push    si
        call    give_back
        pop     si
        jmp     refuse

; Writes the text at SI (ending in a zero byte) to standard output, and to standard error too
; where standard output is not the console, so that a person sees it and a file keeps it.
; 8086 code.
say:
        mov     dx, si
.length:
        lodsb
        test    al, al
        jnz     .length
        mov     cx, si
        sub     cx, dx
        dec     cx
        mov     bx, 1
        mov     ah, 40h
        int     21h
        mov     ax, 4400h               ; the handle's device information
        push    cx
        push    dx
        int     21h
        mov     ax, dx
        pop     dx
        pop     cx
        jc      .error_too
        and     al, 82h                 ; a device, the console's output
        cmp     al, 82h
        je      .done
.error_too:
        mov     bx, 2
        mov     ah, 40h
        int     21h
.done:
        ret

; ---------------------------------------------------------------------------------------------
; What the program is given: its arguments, the Ctrl-C and critical-error vectors, the low area.

; Points INT 23h (Ctrl-C, Ctrl-Break) at a handler that only notes it for the program, and
; INT 24h (a disk's critical error) at one that fails the call, so that DOS never ends the
; program behind its back; the vectors found are kept for the way out.
hook_vectors:
        mov     ax, 3523h
        int     21h
        mov     [saved_break], bx
        mov     [saved_break + 2], es
        mov     ax, 3524h
        int     21h
        mov     [saved_critical], bx
        mov     [saved_critical + 2], es
        mov     ax, 2523h
        mov     dx, break_handler
        int     21h
        mov     ax, 2524h
        mov     dx, critical_handler
        int     21h
        mov     byte [vectors_hooked], 1
        ret

break_handler:
        mov     byte [cs:break_pending], 1
        iret
critical_handler:
        mov     al, 3                   ; fail the call
        iret

; Copies the command tail (PSP:80h, its length first) as the Multiboot command line.
copy_arguments:
        push    ds
        push    ds
        pop     es
        mov     ds, [psp]
        mov     si, 80h
        lodsb
        movzx   cx, al
        cmp     cx, 126
        jbe     .fits
        mov     cx, 126
.fits:
        mov     di, command_line
        rep movsb
        xor     al, al
        stosb
        pop     ds
        ret

; The low area: the first paragraph after the stub's data, moved up where its buffer would
; cross a 64 KiB boundary; its linear address in the handover.
place_low_area:
        mov     ax, cs
        movzx   eax, ax
        shl     eax, 4
        mov     [stub_linear], eax
        add     eax, bss_end + 15
        and     al, 0F0h
        mov     ecx, eax
        add     ecx, BUFFER
        mov     edx, ecx
        add     edx, BUFFER_SIZE - 1
        xor     edx, ecx
        test    edx, 0FFFF0000h
        jz      .placed
        add     ecx, BUFFER_SIZE - 1
        and     ecx, 0FFFF0000h         ; the buffer from the boundary on
        lea     eax, [ecx - BUFFER]
.placed:
        mov     [handover.low_area], eax
        shr     eax, 4
        mov     [low_segment], ax
        ret

; ---------------------------------------------------------------------------------------------
; The program's own file: its path after the environment's strings (DOS 3 on), the payload's
; header after the load module.

open_program:
        push    ds
        mov     es, [psp]
        mov     es, [es:2Ch]            ; the environment
        xor     di, di
        xor     al, al
        mov     cx, 8000h
.string:
        repne scasb                     ; to the end of a string
        jcxz    .no_path
        scasb                           ; an empty one ends them
        jne     .string
        add     di, 2                   ; the count of strings that follow (one)
        mov     dx, di
        push    es
        pop     ds
        mov     ax, 3D00h               ; open, read only
        int     21h
        pop     ds
        jc      .cannot
        mov     [file], ax
        mov     byte [file_open], 1
        ret
.no_path:
        pop     ds
.cannot:
        mov     si, text_no_file
        stc
        ret

; Reads the payload's header and checks it: CF set and SI the reason where it is not ours.
read_payload_header:
        mov     ax, 4200h               ; seek from the file's start
        mov     bx, [file]
        xor     cx, cx
        mov     dx, LOAD_BYTES
        int     21h
        jc      .damaged
        mov     ah, 3Fh
        mov     cx, PAYLOAD_HEADER_BYTES
        mov     dx, payload
        int     21h
        jc      .damaged
        cmp     ax, cx
        jne     .damaged
        mov     si, payload_magic
        mov     di, payload + P_MAGIC
        push    ds
        pop     es
        mov     cx, 12
        repe cmpsb
        jne     .damaged
        mov     eax, [payload + P_MEMORY_BYTES]
        cmp     eax, [payload + P_IMAGE_BYTES]
        jb      .damaged
        cmp     dword [payload + P_LINK_BASE], 100000h
        jb      .damaged
        clc
        ret
.damaged:
        mov     si, text_damaged
        stc
        ret

; ---------------------------------------------------------------------------------------------
; Memory above 1 MiB and A20: an XMS block, locked, and A20 through the XMS driver; or without
; XMS, what INT 15h AH 88h says lies above 1 MiB, and A20 by the stub itself.

find_memory:
        ; Step 1: the kilobytes needed: the image, its fixups, the least arena, 4 KiB to align.
        mov     eax, [payload + P_FIXUPS]
        shl     eax, 2
        add     eax, [payload + P_MEMORY_BYTES]
        add     eax, 1023
        shr     eax, 10
        add     eax, LEAST_ARENA_KB + 4
        mov     [needed_kb], eax
        ; Step 2: XMS, where there is a driver.
        mov     ax, 4300h
        int     2Fh
        cmp     al, 80h
        jne     .bios
        mov     ax, 4310h
        int     2Fh
        mov     [xms], bx
        mov     [xms + 2], es
        mov     ah, 08h                 ; the largest free block, in KB
        call    far [xms]
        movzx   eax, ax
        mov     [free_kb], eax
        cmp     eax, [needed_kb]
        jb      .short
        cmp     eax, MOST_KB
        jbe     .take
        mov     ax, MOST_KB
.take:
        mov     dx, ax
        mov     [taken_kb], ax
        mov     ah, 09h                 ; allocate DX KB
        call    far [xms]
        cmp     ax, 1
        jne     .short
        mov     [xms_handle], dx
        mov     byte [handover.from_xms], 1
        mov     ah, 0Ch                 ; lock: its linear address in DX:BX
        call    far [xms]
        cmp     ax, 1
        jne     .short
        mov     byte [xms_locked], 1
        mov     ax, dx
        shl     eax, 16
        mov     ax, bx
        movzx   edx, word [taken_kb]
        jmp     .found
.bios:
        mov     ah, 88h                 ; the KB above 1 MiB
        clc
        int     15h
        jc      .none
        movzx   edx, ax
        mov     [free_kb], edx
        cmp     edx, [needed_kb]
        jb      .short
        cmp     edx, MOST_KB
        jbe     .bios_take
        mov     edx, MOST_KB
.bios_take:
        mov     eax, 100000h
        ; Step 3: the image's base, on a 4 KiB boundary, and the end of what was taken.
.found:
        shl     edx, 10
        add     edx, eax
        mov     [handover.memory_end], edx
        add     eax, 0FFFh
        and     ax, 0F000h
        mov     [image_base], eax
        clc
        ret
.none:
        mov     dword [free_kb], 0
.short:
        call    say_memory
        stc
        ret

; Builds the text of too little memory at SI.
say_memory:
        push    ds
        pop     es
        mov     di, message
        mov     si, text_memory_1
        call    append
        mov     eax, [needed_kb]
        call    append_decimal
        mov     si, text_memory_2
        call    append
        mov     eax, [free_kb]
        call    append_decimal
        mov     si, text_memory_3
        call    append
        mov     si, message
        ret

turn_on_a20:
        cmp     byte [handover.from_xms], 0
        je      .ours
        mov     ah, 05h                 ; local enable, undone by local disable
        call    far [xms]
        cmp     ax, 1
        jne     .cannot
        mov     byte [xms_a20], 1
        clc
        ret
.ours:
        call    a20_on
        jnc     .done                   ; on already: left on
        call    a20_enable
        jc      .cannot
        mov     [a20_way], al
.done:
        ret
.cannot:
        mov     si, text_no_a20
        stc
        ret

%include "a20.inc"

; ---------------------------------------------------------------------------------------------
; The image and its fixups, read into the low area's memory a piece at a time and copied above
; 1 MiB: the image at its base, the fixups after its BSS, where the arena will be.

load_image:
        mov     eax, [image_base]
        mov     [copy_to], eax
        mov     eax, [payload + P_IMAGE_BYTES]
        call    load_piece
        jc      .done
        mov     eax, [image_base]
        add     eax, [payload + P_MEMORY_BYTES]
        add     eax, 3
        and     al, 0FCh
        mov     [fixups_linear], eax
        mov     [copy_to], eax
        mov     eax, [payload + P_FIXUPS]
        shl     eax, 2
        call    load_piece
.done:
        ret

; Reads EAX bytes of the file on and copies them to [copy_to] on; CF set and SI the reason
; where the file ends too soon.
load_piece:
        mov     [left], eax
.piece:
        mov     ecx, [left]
        jecxz   .done
        cmp     ecx, READ_BYTES
        jbe     .read
        mov     ecx, READ_BYTES
.read:
        mov     [piece], ecx
        push    ds
        mov     ah, 3Fh
        mov     bx, [file]
        mov     ds, [low_segment]
        xor     dx, dx
        int     21h
        pop     ds
        jc      .short
        cmp     ax, [piece]
        jne     .short
        mov     ecx, [piece]
        sub     [left], ecx
        mov     esi, [handover.low_area]
        mov     edi, [copy_to]
        add     [copy_to], ecx
        add     ecx, 3
        shr     ecx, 2
        call    copy_high
        jmp     .piece
.done:
        clc
        ret
.short:
        mov     si, text_damaged
        stc
        ret

; Copies ECX doublewords from linear ESI to linear EDI through 32-bit protected mode, and
; comes back to real mode with interrupts as they were.
copy_high:
        pushf
        cli
        call    load_table
        mov     eax, cr0
        or      al, 1
        mov     cr0, eax
        jmp     CODE32_STUB:.protected
bits 32
.protected:
        mov     ax, DATA32_FLAT
        mov     ds, ax
        mov     es, ax
        rep movsd
        mov     ax, DATA16_STUB
        mov     ds, ax
        mov     es, ax
        jmp     CODE16_STUB:.sixteen
bits 16
.sixteen:
        mov     eax, cr0
        and     al, 0FEh
        mov     cr0, eax
        jmp     far [cs:real_return]
.real:
        mov     ax, cs
        mov     ds, ax
        mov     es, ax
        popf
        ret

; Loads the stub's descriptor table, its segments based at the stub, and the far pointer
; back to real mode; every register kept.
load_table:
        pushad
        mov     eax, [stub_linear]
        mov     ecx, gdt.code32_stub
        call    set_base
        mov     ecx, gdt.code16_stub
        call    set_base
        mov     ecx, gdt.data16_stub
        call    set_base
        add     eax, gdt
        mov     [gdt_descriptor + 2], eax
        lgdt    [gdt_descriptor]
        mov     word [real_return], copy_high.real
        mov     [real_return + 2], cs
        popad
        ret
; Sets base EAX in the descriptor at CX.
set_base:
        mov     bx, cx
        mov     [bx + 2], ax
        ror     eax, 16
        mov     [bx + 4], al
        mov     [bx + 7], ah
        ror     eax, 16
        ret

; ---------------------------------------------------------------------------------------------
; The machine as DOS has it, for the way out; then the program's Multiboot information.

save_machine:
        mov     ah, 0Fh
        int     10h
        mov     [video_mode], al
        mov     [video_page], bh
        mov     ah, 03h
        int     10h
        mov     [cursor_shape], cx
        mov     eax, cr0
        mov     [saved_cr0], eax
        sidt    [saved_idt]
        in      al, 21h
        mov     [pic_masks], al
        in      al, 0A1h
        mov     [pic_masks + 1], al
        ; The PIT's channel 0: its mode by the 8254's read-back command, mode 2 or 3 (the
        ; BIOS's); where the answer is neither (an 8253 has no read-back), mode 3.
        mov     al, 0E2h                ; read back the status of counter 0
        out     43h, al
        jmp     short .delay
.delay:
        in      al, 40h
        and     al, 3Fh                 ; the access (lo/hi), the mode, binary
        mov     ah, 36h
        cmp     al, 34h
        je      .mode_2
        cmp     al, 3Ch                 ; mode 6, which is mode 2
        jne     .mode
.mode_2:
        mov     ah, 34h
.mode:
        mov     [timer_command], ah
        ret

build_information:
        mov     ebx, [stub_linear]
        mov     dword [information], (1 << 0) | (1 << 2) | (1 << 3) | (1 << 9)
        int     12h
        movzx   eax, ax
        mov     [information + 4], eax  ; mem_lower
        mov     eax, [handover.memory_end]
        sub     eax, 100000h
        shr     eax, 10
        mov     [information + 8], eax  ; mem_upper
        lea     eax, [ebx + command_line]
        mov     [information + 16], eax
        mov     dword [information + 20], 1
        lea     eax, [ebx + module]
        mov     [information + 24], eax
        lea     eax, [ebx + loader_name]
        mov     [information + 64], eax
        lea     eax, [ebx + handover]
        mov     [module], eax
        add     eax, handover.end - handover
        mov     [module + 4], eax
        lea     eax, [ebx + handover_name]
        mov     [module + 8], eax
        mov     word [handover.leave], leave
        mov     [handover.leave + 2], cs
        lea     eax, [ebx + break_pending]
        mov     [handover.break_flag], eax
        lea     eax, [ebx + information]
        mov     [information_linear], eax
        lea     eax, [ebx + stack_top]
        mov     [stack_linear], eax
        mov     eax, [payload + P_ENTRY]
        sub     eax, [payload + P_LINK_BASE]
        add     eax, [image_base]
        mov     [entry_far], eax
        mov     word [entry_far + 4], CODE32_FLAT
        ret

; ---------------------------------------------------------------------------------------------
; Into the program: 32-bit protected mode, its absolute addresses moved by where it lies, then
; its entry with EAX the Multiboot loader's magic and EBX the information.

enter_program:
        cli
        mov     [saved_sp], sp
        call    load_table
        mov     eax, cr0
        or      al, 1
        mov     cr0, eax
        jmp     CODE32_STUB:.protected
bits 32
.protected:
        mov     ax, DATA32_FLAT
        mov     ds, ax
        mov     es, ax
        mov     fs, ax
        mov     gs, ax
        mov     ss, ax
        mov     esp, [cs:stack_linear]
        mov     esi, [cs:fixups_linear]
        mov     ecx, [cs:payload + P_FIXUPS]
        mov     edi, [cs:image_base]
        mov     edx, edi
        sub     edx, [cs:payload + P_LINK_BASE]
        jecxz   .moved
.fixup:
        lodsd
        add     [edi + eax], edx
        dec     ecx
        jnz     .fixup
.moved:
        mov     eax, MULTIBOOT_LOADER_MAGIC
        mov     ebx, [cs:information_linear]
        jmp     far [cs:entry_far]
bits 16

; ---------------------------------------------------------------------------------------------
; The way back: entered from the program's real-mode half with interrupts off, the BIOS's PIC
; vectors and masks back, AL the program's status and EBX the timer's ticks it counted in
; protected mode, which the BIOS's clock never saw.

leave:
        mov     dx, cs
        mov     ds, dx
        mov     es, dx
        mov     ss, dx
        mov     sp, [saved_sp]
        mov     [status], al
        lidt    [saved_idt]
        mov     eax, [saved_cr0]
        mov     cr0, eax
        ; The PIT's mode and the BIOS's count of 65536, the PIC masks as found.
        mov     al, [timer_command]
        out     43h, al
        xor     al, al
        out     40h, al
        out     40h, al
        mov     al, [pic_masks]
        out     21h, al
        mov     al, [pic_masks + 1]
        out     0A1h, al
        ; The BIOS's count of ticks since midnight (0040:006C), on by those it missed, with
        ; its flag of a midnight passed (0040:0070).
        push    es
        mov     ax, 40h
        mov     es, ax
        add     ebx, [es:6Ch]
.midnight:
        cmp     ebx, 1800B0h
        jb      .counted
        sub     ebx, 1800B0h
        mov     byte [es:70h], 1
        jmp     .midnight
.counted:
        mov     [es:6Ch], ebx
        pop     es
        sti
        call    give_back
        ; The video mode where it changed, and the cursor's shape.
        mov     ah, 0Fh
        int     10h
        cmp     al, [video_mode]
        je      .same_mode
        xor     ah, ah
        mov     al, [video_mode]
        int     10h
        mov     ah, 05h                 ; the page shown
        mov     al, [video_page]
        int     10h
.same_mode:
        mov     ah, 01h
        mov     cx, [cursor_shape]
        int     10h
        mov     ah, 4Ch
        mov     al, [status]
        int     21h

; Gives back what the stub took, as far as it got: the vectors, A20, the XMS block, the file.
give_back:
        cmp     byte [xms_a20], 0
        je      .our_a20
        mov     ah, 06h                 ; local disable
        call    far [xms]
        mov     byte [xms_a20], 0
.our_a20:
        mov     al, [a20_way]
        test    al, al
        jz      .locked
        call    a20_disable
        mov     byte [a20_way], 0
.locked:
        cmp     byte [xms_locked], 0
        je      .allocated
        mov     ah, 0Dh                 ; unlock
        mov     dx, [xms_handle]
        call    far [xms]
        mov     byte [xms_locked], 0
.allocated:
        mov     dx, [xms_handle]
        test    dx, dx
        jz      .file
        mov     ah, 0Ah                 ; free
        call    far [xms]
        mov     word [xms_handle], 0
.file:
        cmp     byte [file_open], 0
        je      .vectors
        mov     ah, 3Eh
        mov     bx, [file]
        int     21h
        mov     byte [file_open], 0
.vectors:
        cmp     byte [vectors_hooked], 0
        je      .done
        push    ds
        mov     ax, 2523h
        lds     dx, [saved_break]
        int     21h
        pop     ds
        push    ds
        mov     ax, 2524h
        lds     dx, [saved_critical]
        int     21h
        pop     ds
        mov     byte [vectors_hooked], 0
.done:
        ret

; ---------------------------------------------------------------------------------------------
; Text.

; Copies the text at SI, without its zero, to ES:DI on, and ends it there with a zero.
append:
        lodsb
        stosb
        test    al, al
        jnz     append
        dec     di
        ret

; Writes EAX in decimal to ES:DI on, and ends it there with a zero.
append_decimal:
        mov     ebx, 10
        xor     cx, cx
.digit:
        xor     edx, edx
        div     ebx
        push    dx
        inc     cx
        test    eax, eax
        jnz     .digit
.out:
        pop     ax
        add     al, '0'
        stosb
        loop    .out
        mov     byte [es:di], 0
        ret

payload_magic:  db "TORVANIXDOS1"
loader_name:    db "torvanix DOS program", 0
handover_name:  db "torvanix DOS handover", 0
text_no_386:    db "torvanix: TORVANIX needs a 386 or later", 13, 10, 0
text_v86:       db "torvanix: DOS runs in virtual-8086 mode here (EMM386 or another memory "
                db "manager, or Windows): boot DOS without it to run TORVANIX", 13, 10, 0
text_old_dos:   db "torvanix: TORVANIX needs DOS 3.0 or later", 13, 10, 0
text_no_file:   db "torvanix: TORVANIX.EXE cannot open its own file", 13, 10, 0
text_damaged:   db "torvanix: TORVANIX.EXE is damaged or cut short: copy it again", 13, 10, 0
text_memory_1:  db "torvanix: TORVANIX needs ", 0
text_memory_2:  db " KB of extended memory (XMS, or the BIOS's without it), and ", 0
text_memory_3:  db " KB are free", 13, 10, 0
text_no_a20:    db "torvanix: A20 cannot be enabled", 13, 10, 0

align 8
gdt:
        dq      0
        dq      00CF9A000000FFFFh       ; 08h: code, flat, 32-bit
        dq      00CF92000000FFFFh       ; 10h: data, flat
.code32_stub:
        dq      00409A000000FFFFh       ; 18h: code, 32-bit, 64 KiB at the stub
.code16_stub:
        dq      00009A000000FFFFh       ; 20h: code, 16-bit, 64 KiB at the stub
.data16_stub:
        dq      000092000000FFFFh       ; 28h: data, 64 KiB at the stub
gdt_descriptor:
        dw      gdt_descriptor - gdt - 1
        dd      0

; The handover, which the program reads as a Multiboot module (boot_facts.cc: HandoverBytes).
align 4
handover:
.low_area:      dd 0                    ; the low area's linear address
.leave:         dw 0, 0                 ; leave's offset and segment
.memory_end:    dd 0                    ; the linear end of the memory above the image
.break_flag:    dd 0                    ; the linear address of break_pending
.dos_version:   db 0, 0                 ; major, minor
.from_xms:      db 0                    ; 1: the memory is an XMS block
.end:

break_pending:  db 0
file_open:      db 0
vectors_hooked: db 0
xms_a20:        db 0
xms_locked:     db 0
a20_way:        db 0                    ; how the stub turned A20 on itself, or 0
xms_handle:     dw 0
text_end:

section .bss nobits vfollows=.text valign=16
bss_start:
payload:        resb PAYLOAD_HEADER_BYTES
information:    resb 88
module:         resb 16
xms:            resd 1
stub_linear:    resd 1
needed_kb:      resd 1
free_kb:        resd 1
image_base:     resd 1
fixups_linear:  resd 1
copy_to:        resd 1
left:           resd 1
piece:          resd 1
information_linear: resd 1
stack_linear:   resd 1
real_return:    resd 1
saved_cr0:      resd 1
saved_break:    resd 1
saved_critical: resd 1
entry_far:      resb 6
saved_idt:      resb 6
psp:            resw 1
file:           resw 1
low_segment:    resw 1
taken_kb:       resw 1
saved_sp:       resw 1
cursor_shape:   resw 1
pic_masks:      resb 2
timer_command:  resb 1
video_mode:     resb 1
video_page:     resb 1
status:         resb 1
command_line:   resb 128
message:        resb 160
                resb (16 - ($ - $$) % 16) % 16
stack_bottom:
                resb 2048
stack_top:
bss_end:
