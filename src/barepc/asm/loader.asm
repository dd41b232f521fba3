; The floppy's own loader: a small Multiboot loader in the reserved sectors after the boot
; sector, which reads 0000:8000h on. It enables A20, finds TORVANIX.BIN in the FAT12 root
; directory, follows its cluster chain and reads it with BIOS INT 13h, a track at a time, into
; a buffer below 1 MiB, copying each piece above 1 MiB where the program's Multiboot header
; (its address fields, flag 16) says the image loads; then it builds the Multiboot information
; (the memory, the boot drive and its own name, by which the program knows its floppy) and
; enters the program in 32-bit protected mode as a Multiboot loader does.

bits 16
org 8000h

BOOT_SECTOR     equ 7C00h               ; still in memory: its parameter block is the layout
BPB_SECTORS_PER_CLUSTER equ BOOT_SECTOR + 13
BPB_RESERVED    equ BOOT_SECTOR + 14
BPB_FATS        equ BOOT_SECTOR + 16
BPB_ROOT_ENTRIES equ BOOT_SECTOR + 17
BPB_SECTORS_PER_FAT equ BOOT_SECTOR + 22
BPB_SECTORS_PER_TRACK equ BOOT_SECTOR + 24
BPB_HEADS       equ BOOT_SECTOR + 26

TABLES_SEGMENT  equ 1000h               ; the root directory at 1000:0000, the FAT at 1000:8000
FAT_OFFSET      equ 8000h
BUFFER_SEGMENT  equ 2000h               ; the pieces of the file, 2000:0000, 32 KiB at most
BUFFER_LINEAR   equ 20000h
PIECE_SECTORS   equ 64
INFORMATION     equ 0600h               ; the Multiboot information the program gets

MULTIBOOT_MAGIC equ 1BADB002h
LOADER_MAGIC    equ 2BADB002h

CODE32          equ 08h
DATA32          equ 10h
CODE16          equ 18h
DATA16          equ 20h

start:
        cli
        xor     ax, ax
        mov     ds, ax
        mov     es, ax
        mov     ss, ax
        mov     sp, 7C00h
        sti
        cld
        mov     [drive], dl
        mov     si, text_loading
        call    show
        call    enable_a20
        call    read_tables
        call    find_program
        call    read_program
        call    build_information
        jmp     enter_program

; ---------------------------------------------------------------------------------------------
; A20: the BIOS's way (INT 15h, AX 2401h), then the keyboard controller's, then port 92h's,
; each checked by whether 1 MiB still wraps to 0.

enable_a20:
        call    a20_on
        jnc     .done
        mov     ax, 2401h
        int     15h
        call    a20_on
        jnc     .done
        call    wait_kbc
        mov     al, 0D1h                ; write the controller's output port
        out     64h, al
        call    wait_kbc
        mov     al, 0DFh                ; with A20 on
        out     60h, al
        call    wait_kbc
        call    a20_on
        jnc     .done
        in      al, 92h
        or      al, 02h
        and     al, 0FEh                ; never the reset bit
        out     92h, al
        call    a20_on
        jnc     .done
        mov     si, text_no_a20
        jmp     fail
.done:
        ret

; Returns CF clear when A20 is on: the byte at 0000:0500 and at FFFF:0510 (1 MiB + 500h) differ
; once one of them changes.
a20_on:
        push    ds
        push    es
        xor     ax, ax
        mov     ds, ax
        not     ax
        mov     es, ax
        mov     al, [0500h]
        mov     ah, [es:0510h]
        push    ax
        mov     byte [0500h], 00h
        mov     byte [es:0510h], 0FFh
        cmp     byte [0500h], 0FFh
        pop     ax
        mov     [es:0510h], ah
        mov     [0500h], al
        pop     es
        pop     ds
        je      .wraps
        clc
        ret
.wraps:
        stc
        ret

wait_kbc:
        in      al, 64h
        test    al, 02h
        jnz     wait_kbc
        ret

; ---------------------------------------------------------------------------------------------
; The layout, the root directory and the first FAT.

read_tables:
        ; Step 1: where the FATs, the root directory and the clusters begin.
        mov     ax, [BPB_SECTORS_PER_FAT]
        xor     cx, cx
        mov     cl, [BPB_FATS]
        mul     cx
        add     ax, [BPB_RESERVED]
        mov     [root_sector], ax
        mov     ax, [BPB_ROOT_ENTRIES]
        add     ax, 15
        shr     ax, 4                   ; 16 entries a sector
        mov     [root_sectors], ax
        add     ax, [root_sector]
        mov     [data_sector], ax
        ; Step 2: the root directory, then the first FAT.
        mov     ax, TABLES_SEGMENT
        mov     es, ax
        xor     bx, bx
        mov     ax, [root_sector]
        mov     cx, [root_sectors]
        call    read_sectors
        mov     bx, FAT_OFFSET
        mov     ax, [BPB_RESERVED]
        mov     cx, [BPB_SECTORS_PER_FAT]
        call    read_sectors
        xor     ax, ax
        mov     es, ax
        ret

; Finds TORVANIX.BIN in the root directory: its first cluster and size.
find_program:
        push    ds
        mov     ax, TABLES_SEGMENT
        mov     ds, ax
        xor     bx, bx
        mov     dx, [es:BPB_ROOT_ENTRIES]
.entry:
        cmp     byte [bx], 0
        je      .missing
        test    byte [bx + 11], 18h     ; no directory, no volume label
        jnz     .next
        mov     si, bx
        mov     di, program_name
        mov     cx, 11
        repe cmpsb
        je      .found
.next:
        add     bx, 32
        dec     dx
        jnz     .entry
.missing:
        pop     ds
        mov     si, text_no_program
        jmp     fail
.found:
        mov     ax, [bx + 26]
        mov     cx, [bx + 28]
        mov     dx, [bx + 30]
        pop     ds
        mov     [cluster], ax
        mov     [file_size], cx
        mov     [file_size + 2], dx
        ret

; ---------------------------------------------------------------------------------------------
; The program: its clusters in runs of consecutive ones, each run read a piece at a time into
; the buffer and copied above 1 MiB; the first piece also gives the Multiboot header.

read_program:
        mov     dword [file_position], 0
.run:
        mov     ax, [cluster]
        cmp     ax, 2
        jb      .done
        cmp     ax, 0FF8h
        jae     .done
        ; Step 1: the run of clusters from this one, PIECE_SECTORS sectors at most.
        mov     [run_first], ax
        xor     cx, cx
.grow:
        mov     bx, ax
        call    next_cluster
        add     cl, [BPB_SECTORS_PER_CLUSTER]
        adc     ch, 0
        inc     bx
        cmp     ax, bx
        jne     .ended
        mov     dx, cx
        add     dl, [BPB_SECTORS_PER_CLUSTER]
        adc     dh, 0
        cmp     dx, PIECE_SECTORS
        jbe     .grow
.ended:
        mov     [cluster], ax
        mov     [run_sectors], cx
        ; Step 2: the run's sectors into the buffer.
        mov     ax, [run_first]
        sub     ax, 2
        xor     dx, dx
        mov     dl, [BPB_SECTORS_PER_CLUSTER]
        mul     dx
        add     ax, [data_sector]
        push    es
        mov     bx, BUFFER_SEGMENT
        mov     es, bx
        xor     bx, bx
        mov     cx, [run_sectors]
        call    read_sectors
        pop     es
        ; Step 3: the header, from the first piece; then the piece above 1 MiB.
        cmp     dword [file_position], 0
        jne     .copy
        call    read_header
.copy:
        mov     esi, BUFFER_LINEAR
        mov     edi, [load_base]
        add     edi, [file_position]
        movzx   ecx, word [run_sectors]
        shl     ecx, 7                  ; doublewords: 512 / 4 a sector
        call    copy_high
        movzx   eax, word [run_sectors]
        shl     eax, 9
        add     [file_position], eax
        mov     si, text_dot
        call    show
        jmp     .run
.done:
        mov     eax, [file_position]
        cmp     eax, [file_size]
        jb      .short
        ret
.short:
        mov     si, text_short
        jmp     fail

; AX = the cluster after cluster AX in the FAT (1000:8000), 12 bits an entry.
next_cluster:
        push    bx
        push    es
        mov     bx, ax
        shr     bx, 1
        add     bx, ax                  ; 1.5 bytes an entry
        push    ax
        mov     ax, TABLES_SEGMENT
        mov     es, ax
        mov     dx, [es:FAT_OFFSET + bx]
        pop     ax
        test    al, 1
        jz      .even
        shr     dx, 4
.even:
        and     dx, 0FFFh
        mov     ax, dx
        pop     es
        pop     bx
        ret

; Finds the Multiboot header in the first piece (2000:0000, within the first 8 KiB and the
; piece) and takes the image's base and entry from its address fields.
read_header:
        push    ds
        mov     ax, BUFFER_SEGMENT
        mov     ds, ax
        xor     si, si
.look:
        cmp     dword [si], MULTIBOOT_MAGIC
        jne     .next
        mov     eax, [si]
        add     eax, [si + 4]
        add     eax, [si + 8]
        jnz     .next                   ; the checksum
        test    dword [si + 4], 10000h
        jz      .next                   ; the address fields are needed
        mov     eax, [si + 12]          ; header_addr
        sub     eax, [si + 16]          ; minus load_addr: the header's offset in the image
        movzx   edx, si
        sub     edx, eax                ; the image's offset in the file
        mov     ecx, [si + 16]
        sub     ecx, edx                ; where the file's first byte goes
        mov     ebx, [si + 28]          ; entry_addr
        pop     ds
        mov     [load_base], ecx
        mov     [entry_address], ebx
        cmp     ecx, 100000h
        jb      .low
        ret
.next:
        add     si, 4
        mov     ax, [es:run_sectors]
        shl     ax, 9
        cmp     si, ax
        jae     .none
        cmp     si, 2000h
        jb      .look
.none:
        pop     ds
        mov     si, text_no_header
        jmp     fail
.low:
        mov     si, text_low
        jmp     fail

; ---------------------------------------------------------------------------------------------
; Sectors: CX sectors from sector AX into ES:BX, a track at a time, three tries each with a
; reset between. The buffers lie where no read crosses a 64 KiB boundary.

read_sectors:
        test    cx, cx
        jz      .done
        push    ax
        push    cx
        ; Step 1: the sector's cylinder, head and sector, and what is left of its track.
        xor     dx, dx
        div     word [BPB_SECTORS_PER_TRACK]
        mov     [chs_sector], dl
        inc     byte [chs_sector]
        mov     di, [BPB_SECTORS_PER_TRACK]
        sub     di, dx                  ; sectors left on the track
        xor     dx, dx
        div     word [BPB_HEADS]
        mov     [chs_head], dl
        mov     [chs_cylinder], ax
        cmp     cx, di
        jbe     .fits
        mov     cx, di
.fits:
        mov     [chs_count], cl
        ; Step 2: the read.
        mov     si, 3
.try:
        mov     ah, 02h
        mov     al, [chs_count]
        mov     cx, [chs_cylinder]
        xchg    cl, ch                  ; CH the cylinder's low byte
        shl     cl, 6                   ; its bits 8 and 9 above the sector
        or      cl, [chs_sector]
        mov     dh, [chs_head]
        mov     dl, [drive]
        int     13h
        jnc     .read
        xor     ah, ah
        mov     dl, [drive]
        int     13h
        dec     si
        jnz     .try
        mov     si, text_disk
        jmp     fail
.read:
        ; Step 3: on past what was read.
        xor     ax, ax
        mov     al, [chs_count]
        pop     cx
        sub     cx, ax
        mov     dx, ax
        shl     dx, 9
        add     bx, dx
        pop     dx
        add     ax, dx
        jmp     read_sectors
.done:
        ret

; ---------------------------------------------------------------------------------------------
; Copies ECX doublewords from linear ESI to linear EDI through 32-bit protected mode, and
; comes back to real mode.

copy_high:
        cli
        lgdt    [gdt_descriptor]
        mov     eax, cr0
        or      al, 1
        mov     cr0, eax
        jmp     CODE32:.protected
bits 32
.protected:
        mov     ax, DATA32
        mov     ds, ax
        mov     es, ax
        rep movsd
        mov     ax, DATA16
        mov     ds, ax
        mov     es, ax
        jmp     CODE16:.sixteen
bits 16
.sixteen:
        mov     eax, cr0
        and     al, 0FEh
        mov     cr0, eax
        jmp     0:.real
.real:
        xor     ax, ax
        mov     ds, ax
        mov     es, ax
        sti
        ret

; ---------------------------------------------------------------------------------------------
; The Multiboot information: the memory below and above 1 MiB (flag 0), the boot drive
; (flag 1) and the loader's name (flag 9).

build_information:
        mov     di, INFORMATION
        mov     cx, 88 / 2
        xor     ax, ax
        rep stosw
        mov     dword [INFORMATION], (1 << 0) | (1 << 1) | (1 << 9)
        int     12h
        movzx   eax, ax
        mov     [INFORMATION + 4], eax  ; mem_lower
        mov     ax, 0E801h
        int     15h
        jc      .old
        test    ax, ax
        jnz     .wide
        mov     ax, cx                  ; some BIOSes answer in CX and DX alone
        mov     bx, dx
.wide:
        movzx   eax, ax
        movzx   ebx, bx
        shl     ebx, 6                  ; 64 KiB blocks above 16 MiB, as kilobytes
        cmp     eax, 3C00h
        jb      .upper                  ; a hole below 16 MiB: what lies above it is cut off
        add     eax, ebx
        jmp     .upper
.old:
        mov     ah, 88h
        int     15h
        movzx   eax, ax
.upper:
        mov     [INFORMATION + 8], eax  ; mem_upper
        movzx   eax, byte [drive]
        shl     eax, 24
        or      eax, 0FFFFFFh
        mov     [INFORMATION + 12], eax ; boot_device: the drive, no partitions
        mov     dword [INFORMATION + 64], loader_name
        ret

; ---------------------------------------------------------------------------------------------
; Into the program: 32-bit protected mode, flat segments, interrupts off, EAX the loader's
; magic and EBX the information, as a Multiboot loader hands them over.

enter_program:
        cli
        lgdt    [gdt_descriptor]
        mov     eax, cr0
        or      al, 1
        mov     cr0, eax
        jmp     CODE32:.protected
bits 32
.protected:
        mov     ax, DATA32
        mov     ds, ax
        mov     es, ax
        mov     fs, ax
        mov     gs, ax
        mov     ss, ax
        mov     esp, 7C00h
        mov     eax, LOADER_MAGIC
        mov     ebx, INFORMATION
        jmp     [entry_address]
bits 16

; ---------------------------------------------------------------------------------------------

; Shows the text at SI on the screen through the BIOS.
show:
        lodsb
        test    al, al
        jz      .done
        mov     ah, 0Eh
        mov     bx, 0007h
        int     10h
        jmp     show
.done:
        ret

; Shows the text at SI, then stops.
fail:
        call    show
.stop:
        cli
        hlt
        jmp     .stop

align 8
gdt:
        dq      0
        dq      00CF9A000000FFFFh       ; 08h: code, flat, 32-bit
        dq      00CF92000000FFFFh       ; 10h: data, flat
        dq      00009A000000FFFFh       ; 18h: code, base 0, 64 KiB, 16-bit
        dq      000092000000FFFFh       ; 20h: data, base 0, 64 KiB
gdt_descriptor:
        dw      gdt_descriptor - gdt - 1
        dd      gdt

drive:          db 0
program_name:   db "TORVANIXBIN"
loader_name:    db "torvanix floppy loader", 0
text_loading:   db "torvanix", 0
text_dot:       db ".", 0
text_no_a20:    db 13, 10, "torvanix: A20 cannot be enabled", 13, 10, 0
text_no_program: db 13, 10, "torvanix: no TORVANIX.BIN on this floppy", 13, 10, 0
text_no_header: db 13, 10, "torvanix: TORVANIX.BIN has no Multiboot header", 13, 10, 0
text_low:       db 13, 10, "torvanix: TORVANIX.BIN does not load above 1 MiB", 13, 10, 0
text_short:     db 13, 10, "torvanix: TORVANIX.BIN is shorter than its entry says", 13, 10, 0
text_disk:      db 13, 10, "torvanix: the floppy cannot be read", 13, 10, 0

align 4
root_sector:    dw 0
root_sectors:   dw 0
data_sector:    dw 0
cluster:        dw 0
run_first:      dw 0
run_sectors:    dw 0
chs_cylinder:   dw 0
chs_sector:     db 0
chs_head:       db 0
chs_count:      db 0
align 4
file_size:      dd 0
file_position:  dd 0
load_base:      dd 0
entry_address:  dd 0
