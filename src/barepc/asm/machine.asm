; The machine's own instructions as C functions (cdecl): port I/O, the control register, the
; interrupt table and flag, the processor's identification, the x87's presence, the guard's
; way into and out of a guarded body, and the switch to the real-mode half and back.
; machine.h declares them.

bits 32

CODE32_SELECTOR equ 08h
DATA32_SELECTOR equ 10h
CODE16_SELECTOR equ 18h

extern gdt

section .text

; uint8_t ReadPort8(uint16_t port)
global ReadPort8
ReadPort8:
        mov     edx, [esp + 4]
        xor     eax, eax
        in      al, dx
        ret
; void WritePort8(uint16_t port, uint8_t value)
global WritePort8
WritePort8:
        mov     edx, [esp + 4]
        mov     eax, [esp + 8]
        out     dx, al
        ret
; uint16_t ReadPort16(uint16_t port)
global ReadPort16
ReadPort16:
        mov     edx, [esp + 4]
        xor     eax, eax
        in      ax, dx
        ret
; void WritePort16(uint16_t port, uint16_t value)
global WritePort16
WritePort16:
        mov     edx, [esp + 4]
        mov     eax, [esp + 8]
        out     dx, ax
        ret

; uint32_t ReadControlRegister0(void)
global ReadControlRegister0
ReadControlRegister0:
        mov     eax, cr0
        ret
; void WriteControlRegister0(uint32_t value)
global WriteControlRegister0
WriteControlRegister0:
        mov     eax, [esp + 4]
        mov     cr0, eax
        jmp     short .flushed          ; a 386 wants a jump after a change of CR0
.flushed:
        ret

; void LoadInterruptTable(const void* descriptor): LIDT of a 6-byte limit and base.
global LoadInterruptTable
LoadInterruptTable:
        mov     eax, [esp + 4]
        lidt    [eax]
        ret
; void EnableInterrupts(void), void DisableInterrupts(void)
global EnableInterrupts
EnableInterrupts:
        sti
        ret
global DisableInterrupts
DisableInterrupts:
        cli
        ret
; void WaitForInterrupt(void): interrupts on, then HLT until one comes.
global WaitForInterrupt
WaitForInterrupt:
        sti
        hlt
        ret
; void StopProcessor(void): interrupts off and HLT, for good.
global StopProcessor
StopProcessor:
        cli
        hlt
        jmp     StopProcessor

; uint32_t DisableInterruptsSaving(void): EFLAGS as they were, then interrupts off.
global DisableInterruptsSaving
DisableInterruptsSaving:
        pushfd
        pop     eax
        cli
        ret
; void RestoreInterrupts(uint32_t flags): the interrupt flag as flags has it.
global RestoreInterrupts
RestoreInterrupts:
        test    dword [esp + 4], 200h   ; IF
        jz      .off
        sti
        ret
.off:
        cli
        ret

; uint64_t ReadTimeStampCounter(void): RDTSC, a Pentium's; called only where CPUID's leaf 1
; says the processor has the counter (EDX bit 4).
global ReadTimeStampCounter
ReadTimeStampCounter:
        rdtsc
        ret

; void SetLowAreaBase(uint32_t linear): the base of the 16-bit segments of the low area.
global SetLowAreaBase
SetLowAreaBase:
        mov     eax, [esp + 4]
        mov     [gdt + 18h + 2], ax     ; base bits 0 to 15
        mov     [gdt + 20h + 2], ax
        shr     eax, 16
        mov     [gdt + 18h + 4], al     ; bits 16 to 23
        mov     [gdt + 20h + 4], al
        mov     [gdt + 18h + 7], ah     ; bits 24 to 31
        mov     [gdt + 20h + 7], ah
        ret

; int FlagToggles(uint32_t mask): 1 when the EFLAGS bits of mask can be changed, 0 when they
; stay as they are (the AC flag on a 386, the ID flag before CPUID); EFLAGS is left as found.
global FlagToggles
FlagToggles:
        pushfd
        pushfd
        pop     eax
        mov     ecx, eax
        xor     eax, [esp + 8]
        push    eax
        popfd
        pushfd
        pop     eax
        popfd
        xor     eax, ecx
        and     eax, [esp + 4]
        setnz   al
        movzx   eax, al
        ret

; int ReadCpuid(uint32_t leaf, uint32_t subleaf, uint32_t registers[4]): CPUID into EAX, EBX,
; ECX and EDX of registers, and 1; or 0 and nothing read where the ID flag (bit 21) cannot be
; changed, as on a 386 or an early 486, which have no CPUID.
global ReadCpuid
ReadCpuid:
        push    ebx
        push    edi
        pushfd
        pushfd
        pop     eax
        mov     ecx, eax
        xor     eax, 200000h            ; the ID flag
        push    eax
        popfd
        pushfd
        pop     eax
        popfd
        xor     eax, ecx
        test    eax, 200000h
        jz      .none
        mov     eax, [esp + 12]
        mov     ecx, [esp + 16]
        cpuid
        mov     edi, [esp + 20]
        mov     [edi], eax
        mov     [edi + 4], ebx
        mov     [edi + 8], ecx
        mov     [edi + 12], edx
        mov     eax, 1
        jmp     .out
.none:
        xor     eax, eax
.out:
        pop     edi
        pop     ebx
        ret

; int FindX87(uint16_t* status, uint16_t* control): FNINIT, then FNSTSW and FNSTCW over
; patterns no x87 leaves; 1 when they read as an x87 just reset (status 0, control with its
; exceptions masked, 003Fh in the bits 103Fh), 0 otherwise. With no x87 the stores do nothing
; (or store what the bus floats), so the patterns stay.
global FindX87
FindX87:
        mov     ecx, [esp + 4]
        mov     edx, [esp + 8]
        mov     word [ecx], 5A5Ah
        mov     word [edx], 5A5Ah
        fninit
        fnstsw  [ecx]
        fnstcw  [edx]
        xor     eax, eax
        cmp     byte [ecx], 0
        jne     .out
        mov     cx, [edx]
        and     cx, 103Fh
        cmp     cx, 003Fh
        jne     .out
        mov     eax, 1
.out:
        ret

; int GuardedCall(void (*body)(void*), void* context, uint32_t* escape): runs body(context)
; with the callee-saved registers and EFLAGS saved and the stack pointer kept in *escape, so
; that EscapeGuardedCall can come back here from an interrupt handler.
global GuardedCall
GuardedCall:
        push    ebp
        push    ebx
        push    esi
        push    edi
        pushfd
        mov     eax, [esp + 32]         ; escape
        mov     [eax], esp
        push    dword [esp + 28]        ; context
        call    [esp + 28]              ; body, 4 further for the context pushed
        add     esp, 4
        popfd
        pop     edi
        pop     esi
        pop     ebx
        pop     ebp
        xor     eax, eax
        ret

; [[noreturn]] void EscapeGuardedCall(const uint32_t* escape, int end): returns end from the
; GuardedCall that set *escape, dropping everything the body and any handler pushed since,
; with EFLAGS (interrupts on, as they were) back as GuardedCall found them.
global EscapeGuardedCall
EscapeGuardedCall:
        mov     ecx, [esp + 4]
        mov     eax, [esp + 8]
        mov     esp, [ecx]
        popfd
        pop     edi
        pop     esi
        pop     ebx
        pop     ebp
        ret

; void RaiseArithmeticTrap(void): INT 16 (#MF), the way a unit in software delivers its
; pending exception at FWAIT.
global RaiseArithmeticTrap
RaiseArithmeticTrap:
        int     16
        ret

; void CallRealMode(uint32_t lowArea): runs the call the low area's block describes in real
; mode (real_mode.asm) and comes back, every register, the interrupt table and EFLAGS as they
; were. The block's return pointer is set here.
BLOCK_PM_RETURN equ 0C00h + 48
global CallRealMode
CallRealMode:
        pushad
        pushfd
        cli
        mov     ebx, [esp + 40]         ; lowArea
        mov     dword [ebx + BLOCK_PM_RETURN], .back
        mov     word [ebx + BLOCK_PM_RETURN + 4], CODE32_SELECTOR
        mov     [saved_esp], esp
        sidt    [saved_idt]
        jmp     CODE16_SELECTOR:0       ; real_mode.asm's first instruction
.back:
        mov     ax, DATA32_SELECTOR
        mov     ds, ax
        mov     es, ax
        mov     fs, ax
        mov     gs, ax
        mov     ss, ax
        mov     esp, [saved_esp]
        lidt    [saved_idt]
        popfd
        popad
        ret

section .bss
saved_esp:
        resd    1
saved_idt:
        resb    6
