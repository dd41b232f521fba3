; MSTATE.COM: the state of the machine that TORVANIX.EXE promises to leave as it found it,
; written to standard output a line a field, for a test to compare before and after a run:
; the interrupt vectors, the PIC masks, the PIT's channel 0 (the 8254's read-back status),
; CR0 and the interrupt table's register, A20, the video mode and the cursor's shape, the
; largest free block of DOS memory (the tool shrunk to 64 KiB), and XMS's free memory where there is XMS.

bits 16
cpu 386
org 100h

start:
        cld
        mov     ah, 4Ah                 ; down to 64 KiB, so that DOS's memory shows
        mov     bx, 1000h
        int     21h
        mov     sp, 0FFFEh
        ; The vectors, eight a line.
        xor     si, si
.vectors:
        mov     di, line
        mov     ax, si
        shr     ax, 2
        call    hex8
        mov     al, ':'
        stosb
        mov     cx, 8
.vector:
        push    ds
        xor     ax, ax
        mov     ds, ax
        mov     dx, [si + 2]
        mov     bx, [si]
        pop     ds
        mov     al, ' '
        stosb
        mov     ax, dx
        call    hex16
        mov     al, ':'
        stosb
        mov     ax, bx
        call    hex16
        add     si, 4
        loop    .vector
        call    put_line
        cmp     si, 400h
        jb      .vectors
        ; The PIC masks and the PIT's status.
        mov     di, line
        mov     si, text_pic
        call    append
        in      al, 21h
        call    hex8
        mov     al, ' '
        stosb
        in      al, 0A1h
        call    hex8
        mov     si, text_pit
        call    append
        mov     al, 0E2h
        out     43h, al
        jmp     short .delay
.delay:
        in      al, 40h
        and     al, 3Fh                 ; the OUT pin and null count change as it counts
        call    hex8
        call    put_line
        ; CR0 and the IDTR.
        mov     di, line
        mov     si, text_cr0
        call    append
        mov     eax, cr0
        call    hex32
        mov     si, text_idt
        call    append
        sidt    [idtr]
        mov     ax, [idtr]
        call    hex16
        mov     al, ' '
        stosb
        mov     eax, [idtr + 2]
        and     eax, 0FFFFFFh
        call    hex32
        call    put_line
        ; A20: does 1 MiB wrap to 0?
        mov     di, line
        mov     si, text_a20
        call    append
        push    ds
        push    es
        xor     ax, ax
        mov     ds, ax
        dec     ax
        mov     es, ax
        mov     al, [0500h]
        mov     ah, [es:0510h]
        push    ax
        mov     byte [0500h], 0
        mov     byte [es:0510h], 0FFh
        mov     bl, [0500h]
        pop     ax
        mov     [es:0510h], ah
        mov     [0500h], al
        pop     es
        pop     ds
        mov     si, text_on
        cmp     bl, 0FFh
        jne     .a20
        mov     si, text_off
.a20:
        call    append
        call    put_line
        ; The video mode and page, the cursor's shape.
        mov     di, line
        mov     si, text_video
        call    append
        mov     ah, 0Fh
        int     10h
        push    bx
        call    hex8
        mov     al, ' '
        stosb
        pop     ax
        mov     al, ah
        call    hex8
        mov     si, text_cursor
        call    append
        mov     ah, 03h
        int     10h
        mov     ax, cx
        call    hex16
        call    put_line
        ; DOS's largest free block, in paragraphs.
        mov     di, line
        mov     si, text_dos
        call    append
        mov     ah, 48h
        mov     bx, 0FFFFh
        int     21h
        mov     ax, bx
        call    hex16
        call    put_line
        ; XMS's free memory: the largest block and the total, in KB.
        mov     di, line
        mov     si, text_xms
        call    append
        mov     ax, 4300h
        int     2Fh
        cmp     al, 80h
        jne     .no_xms
        push    es
        mov     ax, 4310h
        int     2Fh
        mov     [xms], bx
        mov     [xms + 2], es
        pop     es
        mov     ah, 08h
        call    far [xms]
        push    dx
        call    hex16
        mov     al, ' '
        stosb
        pop     ax
        call    hex16
        jmp     short .xms_done
.no_xms:
        mov     si, text_none
        call    append
.xms_done:
        call    put_line
        mov     ax, 4C00h
        int     21h

; Writes line, up to DI, with CR LF.
put_line:
        mov     ax, 0A0Dh
        stosw
        mov     cx, di
        mov     dx, line
        sub     cx, dx
        mov     bx, 1
        mov     ah, 40h
        int     21h
        ret

; Copies the text at SI, ended by a zero, to DI on.
append:
        lodsb
        test    al, al
        jz      .done
        stosb
        jmp     append
.done:
        ret

; AL, AX or EAX in hex at DI on.
hex32:
        push    eax
        shr     eax, 16
        call    hex16
        pop     eax
hex16:
        push    ax
        mov     al, ah
        call    hex8
        pop     ax
hex8:
        push    ax
        shr     al, 4
        call    .digit
        pop     ax
        and     al, 0Fh
.digit:
        add     al, '0'
        cmp     al, '9'
        jbe     .put
        add     al, 'A' - '9' - 1
.put:
        stosb
        ret

text_pic:       db "pic masks ", 0
text_pit:       db ", pit status ", 0
text_cr0:       db "cr0 ", 0
text_idt:       db ", idtr ", 0
text_a20:       db "a20 ", 0
text_on:        db "on", 0
text_off:       db "off", 0
text_video:     db "video mode, page ", 0
text_cursor:    db ", cursor ", 0
text_dos:       db "dos largest free block ", 0
text_xms:       db "xms largest free, total ", 0
text_none:      db "none", 0

xms:            dd 0
idtr:           dw 0
                dd 0
line:           times 128 db 0
