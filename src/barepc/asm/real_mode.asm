; The real-mode half of the program: 16-bit code that runs below 1 MiB, in a low area of its
; own that the program copies it to (real_mode.h says where), to call the BIOS and to run the
; probes that only real mode shows. The program's 32-bit half (machine.asm, CallRealMode)
; jumps here through the 16-bit protected-mode segment whose base is the low area; this code
; leaves protected mode, gives the BIOS back its interrupt table and its PIC vectors, does what
; the call block asks, and returns to 32-bit protected mode the same way.
;
; Assembled on its own (nasm -f bin) at offset 0 of its segment, so that it runs wherever the
; low area lies: a boot loads it at 1000h, a DOS program may place it elsewhere, below 1 MiB
; with its I/O buffer clear of a 64 KiB boundary. Its header tells the 32-bit half where the
; pieces lie.

bits 16
org 0

%include "probe_state.inc"

; The layout of the low area, offsets from its start.
BLOCK           equ 0C00h   ; the call block (below)
BUFFER          equ 1000h   ; the I/O buffer of BIOS calls: 16 KiB
BUFFER_SIZE     equ 4000h
STACK_TOP       equ 7000h   ; the real-mode stack grows down to the buffer's end
AREA_SIZE       equ 7000h

; The call block, filled by the 32-bit half before each call (real_mode.h: RealModeBlock).
B_EAX           equ BLOCK + 0   ; general registers in and out
B_EBX           equ BLOCK + 4
B_ECX           equ BLOCK + 8
B_EDX           equ BLOCK + 12
B_ESI           equ BLOCK + 16
B_EDI           equ BLOCK + 20
B_EBP           equ BLOCK + 24
B_DS            equ BLOCK + 28  ; segment registers in and out
B_ES            equ BLOCK + 30
B_FLAGS         equ BLOCK + 32  ; FLAGS after the call
B_KIND          equ BLOCK + 34  ; 0: an interrupt, 1: a routine of this area
B_VECTOR        equ BLOCK + 35  ; the interrupt's vector
B_ROUTINE       equ BLOCK + 36  ; the routine's offset
B_BIOS_MASKS    equ BLOCK + 38  ; the PIC masks the BIOS runs with: master, slave
B_PM_MASKS      equ BLOCK + 40  ; the PIC masks of protected mode: master, slave
B_REAL_FAR      equ BLOCK + 42  ; far pointer to real_entry: offset, this area's segment
B_PM_RETURN     equ BLOCK + 48  ; far pointer back into 32-bit code: 32-bit offset, selector
B_RESULT        equ BLOCK + 54  ; a routine's end: 0, or the vector of the fault that stopped it
B_SAVED_SP      equ BLOCK + 56  ; the stack pointer a stopped routine goes back to
B_SAVED_VECTORS equ BLOCK + 60  ; the BIOS's vectors 6 and 7 while a routine runs

DATA16_SELECTOR equ 20h         ; the 16-bit data segment of the low area (machine.asm's GDT)

header:
        jmp     short pm16_entry
        dw      BLOCK, BUFFER, BUFFER_SIZE, AREA_SIZE
        dw      real_entry                                  ; B_REAL_FAR's offset
        dw      fnstenv16, fnstenv32, fnsave16, fnsave32    ; the probe routines
        dw      probe_add, probe_operand                    ; the probe's FADD and its operand
        dw      probe_image                                 ; where the routines store

; Entered from CallRealMode with interrupts off, in the 16-bit code segment of this area.
pm16_entry:
        mov     ax, DATA16_SELECTOR
        mov     ds, ax
        mov     es, ax
        mov     fs, ax
        mov     gs, ax
        mov     ss, ax
        mov     eax, cr0
        and     eax, 7FFFFFFEh          ; PE (and PG, never set) off; NE, MP and ET stay
        mov     cr0, eax
        jmp     far [B_REAL_FAR]        ; CS becomes this area's real-mode segment

real_entry:
        mov     ax, cs
        mov     ds, ax
        mov     es, ax
        mov     ss, ax
        mov     sp, STACK_TOP
        lidt    [real_idt]
        mov     bx, 0870h               ; the BIOS's vector bases: 08h and 70h
        mov     dx, [B_BIOS_MASKS]
        call    program_pics
        call    pass_on_key
        cmp     byte [B_KIND], 0
        jne     .routine
        call    call_interrupt
        jmp     .back
.routine:
        call    call_routine
.back:
        cli
        mov     bx, 2028h               ; protected mode's: 20h and 28h
        mov     dx, [cs:B_PM_MASKS]
        call    program_pics
        mov     eax, cr0
        or      al, 1
        mov     cr0, eax
        o32 jmp far [cs:B_PM_RETURN]

; The interrupt of the block with its registers; the registers and flags after it go back.
call_interrupt:
        mov     al, [B_VECTOR]
        mov     [int_vector], al
        jmp     short .flushed          ; a 386 or 486 may hold the old byte in its queue
.flushed:
        mov     eax, [B_EAX]
        mov     ebx, [B_EBX]
        mov     ecx, [B_ECX]
        mov     edx, [B_EDX]
        mov     esi, [B_ESI]
        mov     edi, [B_EDI]
        mov     ebp, [B_EBP]
        push    word [B_DS]
        mov     es, [B_ES]
        pop     ds
        sti
        db      0CDh                    ; INT imm8
int_vector:
        db      0
        cli
        mov     [cs:B_EAX], eax
        mov     [cs:B_EBX], ebx
        mov     [cs:B_ECX], ecx
        mov     [cs:B_EDX], edx
        mov     [cs:B_ESI], esi
        mov     [cs:B_EDI], edi
        mov     [cs:B_EBP], ebp
        mov     [cs:B_DS], ds
        mov     [cs:B_ES], es
        pushf
        pop     word [cs:B_FLAGS]
        mov     ax, cs
        mov     ds, ax
        mov     es, ax
        ret

; The routine of the block, with interrupts off and the BIOS's vectors 6 (#UD) and 7 (#NM)
; pointing at stopped_routine for its length, so that an instruction the processor refuses
; ends the routine instead of the machine.
call_routine:
        mov     word [B_RESULT], 0
        xor     ax, ax
        mov     es, ax
        mov     eax, [es:6 * 4]
        mov     [B_SAVED_VECTORS], eax
        mov     eax, [es:7 * 4]
        mov     [B_SAVED_VECTORS + 4], eax
        mov     word [es:6 * 4], stopped_by_ud
        mov     [es:6 * 4 + 2], cs
        mov     word [es:7 * 4], stopped_by_nm
        mov     [es:7 * 4 + 2], cs
        push    ds
        pop     es
        mov     [B_SAVED_SP], sp
        call    [B_ROUTINE]
.done:
        xor     ax, ax
        mov     es, ax
        mov     eax, [B_SAVED_VECTORS]
        mov     [es:6 * 4], eax
        mov     eax, [B_SAVED_VECTORS + 4]
        mov     [es:7 * 4], eax
        push    ds
        pop     es
        ret
stopped_by_ud:
        mov     word [cs:B_RESULT], 6
        jmp     short stopped
stopped_by_nm:
        mov     word [cs:B_RESULT], 7
stopped:
        mov     ax, cs
        mov     ds, ax
        mov     ss, ax
        mov     sp, [B_SAVED_SP]        ; the stack as it was before the routine's call
        fninit
        jmp     short call_routine.done

; Hands the BIOS a key that came while protected mode had IRQ 1 masked: the keyboard
; controller holds it, its IRQ line stays up, and the PICs' new start lost the edge, so no
; interrupt would ever come for it. INT 09h is the BIOS's own handler of that interrupt.
pass_on_key:
        in      al, 64h
        and     al, 21h                 ; a byte waiting, and not the mouse's
        cmp     al, 01h
        jne     .none
        int     09h
.none:
        ret

; Programs both PICs with vector bases BH (master) and BL (slave) and masks DL (master) and
; DH (slave), as ICW1 to ICW4 and OCW1 do. Each write is followed by a write to port 80h,
; the delay an old PIC needs between them.
program_pics:
        mov     al, 11h                 ; ICW1: edge triggered, cascaded, ICW4 follows
        out     20h, al
        out     80h, al
        out     0A0h, al
        out     80h, al
        mov     al, bh                  ; ICW2: the vector bases
        out     21h, al
        out     80h, al
        mov     al, bl
        out     0A1h, al
        out     80h, al
        mov     al, 04h                 ; ICW3: the slave on IRQ 2
        out     21h, al
        out     80h, al
        mov     al, 02h
        out     0A1h, al
        out     80h, al
        mov     al, 01h                 ; ICW4: 8086 mode
        out     21h, al
        out     80h, al
        out     0A1h, al
        out     80h, al
        mov     al, dl                  ; OCW1: the masks
        out     21h, al
        mov     al, dh
        out     0A1h, al
        ret

real_idt:
        dw      3FFh                    ; the interrupt vectors at 0000:0000
        dd      0

; The probes of FNSTENV and FNSAVE in real mode, each in its 16-bit and 32-bit form: the
; same state as the 32-bit probes set up (bare_probes.asm), then the store into probe_image,
; then FNSTCW into the image's end, which after FNSAVE shows the reset it does.
fnstenv16:
        call    probe_state
        fnstenv [probe_image]
        jmp     short probe_end
fnstenv32:
        call    probe_state
        o32 fnstenv [probe_image]
        jmp     short probe_end
fnsave16:
        call    probe_state
        fnsave  [probe_image]
        jmp     short probe_end
fnsave32:
        call    probe_state
        o32 fnsave [probe_image]
probe_end:
        fnstcw  [probe_image + 108]
        fninit
        ret

        PROBE_STATE probe_add, probe_operand
        PROBE_DATA probe_operand
probe_image:
        times 110 db 0

%if ($ - $$) > BLOCK
%error "the real-mode code runs into its call block"
%endif
