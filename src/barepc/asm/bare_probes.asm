; The instruction sequences of the bare machine's own probes in protected mode (bare_probes.h
; names them and says what each shows): the environment and the state FNSTENV and FNSAVE store
; in their 16-bit and 32-bit forms, and an unmasked exception left pending until the next
; waiting instruction. Their labels are public, so that the probes know where each
; instruction lies. The real-mode forms are real_mode.asm's.

bits 32

%include "probe_state.inc"

section .text

; void StoreEnvironment16(void* image), StoreEnvironment32, SaveState16, SaveState32: the
; probe's state, then the store into image, then FNSTCW into image + 108, which after FNSAVE
; shows the reset FNSAVE does.
global StoreEnvironment16, StoreEnvironment32, SaveState16, SaveState32
StoreEnvironment16:
        call    probe_state
        mov     eax, [esp + 4]
        o16 fnstenv [eax]
        jmp     probe_end
StoreEnvironment32:
        call    probe_state
        mov     eax, [esp + 4]
        fnstenv [eax]
        jmp     probe_end
SaveState16:
        call    probe_state
        mov     eax, [esp + 4]
        o16 fnsave [eax]
        jmp     probe_end
SaveState32:
        call    probe_state
        mov     eax, [esp + 4]
        fnsave  [eax]
probe_end:
        fnstcw  [eax + 108]
        fninit
        ret

global ProbeAdd, ProbeOperand
        PROBE_STATE ProbeAdd, ProbeOperand

; void PendAtWait(uint32_t record[4]), PendAtStore: FDIV of 1 by 0 with the zero-divide
; exception unmasked, which leaves it pending; then an integer store of 1 into record[0],
; then the waiting instruction (FWAIT, or FSTP m64 into record[2..3]) at which the exception
; is delivered, then a store of 1 into record[1], which a delivery before it keeps from
; running.
global PendAtWait, PendAtStore
global PendWaitDivide, PendWaitMarker, PendWaitWaiting, PendWaitAfter
global PendStoreDivide, PendStoreMarker, PendStoreWaiting, PendStoreAfter
PendAtWait:
        mov     edx, [esp + 4]
        fninit
        fldcw   [divide_unmasked]
        fld1
        fldz
PendWaitDivide:
        fdivp   st1, st0
PendWaitMarker:
        mov     dword [edx], 1
PendWaitWaiting:
        fwait
PendWaitAfter:
        mov     dword [edx + 4], 1
        ret
PendAtStore:
        mov     edx, [esp + 4]
        fninit
        fldcw   [divide_unmasked]
        fld1
        fldz
PendStoreDivide:
        fdivp   st1, st0
PendStoreMarker:
        mov     dword [edx], 1
PendStoreWaiting:
        fstp    qword [edx + 8]
PendStoreAfter:
        mov     dword [edx + 4], 1
        ret

section .rodata
divide_unmasked:
        dw      037Bh                   ; the reset control word with ZM clear
        PROBE_DATA ProbeOperand

section .text
; void ReadEnvironment(void* image): FNSTENV (32-bit) of the state as it stands.
global ReadEnvironment
ReadEnvironment:
        mov     eax, [esp + 4]
        fnstenv [eax]
        ret
; void ResetX87(void): FNINIT, whatever a probe left.
global ResetX87
ResetX87:
        fninit
        ret
