; SCREEN.COM: the characters of the text screen, page 0, a line a row (blanks at a row's end
; dropped), written to standard output: what a program left on the screen, for a test to
; read. The cells are the colour adapter's at B800h, the monochrome one's at B000h in mode 7;
; the rows are as wide as the BIOS's data area says.

bits 16
org 100h

start:
        cld
        mov     ax, 40h
        mov     es, ax
        mov     cx, [es:4Ah]            ; the columns
        mov     [columns], cx
        mov     bx, 0B800h
        cmp     byte [es:49h], 7
        jne     .colour
        mov     bx, 0B000h
.colour:
        mov     es, bx
        xor     si, si
        mov     byte [rows], 25
.row:
        mov     di, line
        mov     cx, [columns]
        mov     bx, di                  ; the end of the row's last non-blank
.cell:
        mov     al, [es:si]
        add     si, 2
        mov     [di], al
        inc     di
        cmp     al, ' '
        je      .blank
        mov     bx, di
.blank:
        loop    .cell
        mov     word [bx], 0A0Dh
        lea     cx, [bx + 2]
        mov     dx, line
        sub     cx, dx
        mov     bx, 1
        mov     ah, 40h
        int     21h
        dec     byte [rows]
        jnz     .row
        mov     ax, 4C00h
        int     21h

columns:        dw 0
rows:           db 0
line:           times 140 db 0
