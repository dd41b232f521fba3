; The interrupt table's entry points: one stub for each of the processor's 32 exceptions and
; the 16 IRQs of the two PICs (vectors 20h to 2Fh). Each pushes its vector (and a zero where
; the processor pushes no error code), so that every frame has one shape, saves the general
; registers and calls HandleInterrupt(InterruptFrame*) (interrupts.h), which either returns,
; for IRETD back into the interrupted code, or leaves by EscapeGuardedCall.

bits 32

extern HandleInterrupt

section .text

%assign vector 0
%rep 48
stub_ %+ vector:
%if vector == 8 || (vector >= 10 && vector <= 14) || vector == 17
        push    dword vector            ; after the processor's error code
%else
        push    dword 0
        push    dword vector
%endif
        jmp     interrupt_common
%assign vector vector + 1
%endrep

interrupt_common:
        pushad
        cld
        push    esp                     ; the frame: the registers, vector, error code, EIP...
        call    HandleInterrupt
        add     esp, 4
        popad
        add     esp, 8                  ; the vector and the error code
        iretd

section .rodata
align 4
global InterruptStubs
InterruptStubs:
%assign vector 0
%rep 48
        dd      stub_ %+ vector
%assign vector vector + 1
%endrep
