"""The x87 as a machine: a register stack of eight 80-bit patterns with their tags, the
control and status words, a memory operand and EFLAGS, and each instruction the probes run
as the x87 runs it on them, its stack faults and masked responses included.

A read of an empty register raises IE and SF with C1 clear and leaves the indefinite where
the result goes; a push onto a full stack raises IE and SF with C1 set and pushes the
indefinite. Exception flags accumulate in the status word; every instruction sets C1 anew,
and the condition codes it defines.
"""
from . import primitives, unit
from .extended import (DEFAULT_NAN, DOUBLE, EXTENDED, ONE, SINGLE, ZERO, decode, encode, finite,
                       infinity, power_of_two)
from .status import C1, C2, CONDITIONS, IE, PE, SF, rounding

INDEFINITE = encode(EXTENDED, DEFAULT_NAN)
STACK_UNDERFLOW = IE | SF
STACK_OVERFLOW = IE | SF | C1
COMPARE_CODES = unit.C0 | unit.C2 | unit.C3
RANGE_END = power_of_two(63)  # FSIN, FCOS, FSINCOS, FPTAN leave larger operands alone


def tag_of(bits):
    """The tag FNSTENV reports for a register holding bits: valid 0, zero 1, special 2."""
    biased = bits >> 64 & 0x7FFF
    significand = bits & (1 << 64) - 1
    if biased == 0:
        return 1 if significand == 0 else 2
    if biased == 0x7FFF or not significand >> 63:
        return 2
    return 0


class Machine:
    """The state one instruction runs on: stack top first, physical registers behind."""

    def __init__(self, control, stack, memory=0):
        self.control = control
        self.top = (8 - len(stack)) % 8
        self.registers = [None] * 8
        for i, bits in enumerate(stack):
            self.registers[(self.top + i) % 8] = bits
        self.memory = memory
        self.status = 0
        self.eflags = 0

    def holds(self, count):
        """True when ST(0) to ST(count - 1) hold values; otherwise a stack underflow."""
        if all(self.registers[(self.top + i) % 8] is not None for i in range(count)):
            return True
        self.status |= STACK_UNDERFLOW
        return False

    def has_room(self):
        if self.registers[(self.top + 7) % 8] is None:
            return True
        self.status |= STACK_OVERFLOW
        return False

    def bits(self, i):
        return self.registers[(self.top + i) % 8]

    def value(self, i):
        return decode(EXTENDED, self.bits(i))

    def set(self, i, bits):
        self.registers[(self.top + i) % 8] = bits

    def push(self, bits):
        self.top = (self.top - 1) % 8
        self.set(0, bits)

    def pop(self):
        self.set(0, None)
        self.top = (self.top + 1) % 8

    def tag_word(self):
        word = 0
        for physical, bits in enumerate(self.registers):
            word |= (3 if bits is None else tag_of(bits)) << (2 * physical)
        return word


def _bits(value):
    return encode(EXTENDED, value)


# The instructions, each on a machine under its control word; what an instruction raises it
# ORs into machine.status (condition codes included).

def _binary(operation):
    def run(m):
        if m.holds(2):
            value, status = operation(m.value(0), m.value(1), m.control)
            m.status |= status
            m.set(0, _bits(value))
        else:
            m.set(0, INDEFINITE)
    return run


def _unary(operation):
    def run(m):
        if m.holds(1):
            value, status = operation(m.value(0), m.control)
            m.status |= status
            m.set(0, _bits(value))
        else:
            m.set(0, INDEFINITE)
    return run


def _into_second(operation):
    def run(m):
        if m.holds(2):
            value, status = operation(m.value(1), m.value(0))
            m.status |= status
            m.set(1, _bits(value))
        else:
            m.set(1, INDEFINITE)
        m.pop()
    return run


def _pushing_pair(operation, reduces):
    """An instruction with two results from ST(0), the top one pushed; operation returns
    ((top, below), status). One that reduces its argument leaves one from 2^63 on alone (C2)."""
    def run(m):
        if not m.holds(1) or not m.has_room():
            m.set(0, INDEFINITE)
            m.push(INDEFINITE)
            return
        x = m.value(0)
        if reduces and x.kind == "finite" and x.magnitude >= RANGE_END:
            m.status |= C2
            return
        checked = unit.operand_check(x)
        (top, below), status = ((checked[0], checked[0]), checked[1]) if checked else operation(x)
        m.status |= status
        m.set(0, _bits(below))
        m.push(_bits(top))
    return run


def _load(source):
    def run(m):
        value, status = source(m)
        m.status |= status
        m.push(_bits(value) if m.has_room() else INDEFINITE)
    return run


def _store(conversion, indefinite, pop=True):
    def run(m):
        if m.holds(1):
            m.memory, status = conversion(m.value(0), m.control)
            m.status |= status
        else:
            m.memory = indefinite
        if pop:
            m.pop()
    return run


def _nan_first(operation, count):
    """Wraps a primitive of count Value operands: NaNs and unsupported encodings first."""
    def checked(*values):
        found = unit.operand_check(*values[:count])
        return found if found else operation(*values)
    return checked


def _primitive(function, *values, exact_result=False):
    """(Value, status) of a primitive's value with its status."""
    result = function(*values)
    if result.is_nan():
        return result, IE
    return result, unit.primitive_status(values, result, exact_result)


def _tangent(t):
    if t.is_infinite():
        return (DEFAULT_NAN, DEFAULT_NAN), IE
    if t.is_zero():
        return (ONE, t), 0
    x, y = primitives.partial_tangent(t)
    return (x, y), unit.primitive_status([t], y)



def _two_to_x(x, control):
    if x.is_infinite():
        return (finite(-1) if x.negative else x), 0
    exact_result = x.is_zero() or x.magnitude == 1
    return _primitive(primitives.two_to_x_minus_one, x, exact_result=exact_result)


def _arctangent(y, x):
    angle = primitives.partial_arctangent(y, x)
    return angle, unit.primitive_status([y, x], angle, angle.is_zero())


def _log2(y, x):
    product = primitives.y_log2_x(y, x)
    if product.is_nan():
        return product, IE
    if x.is_zero():
        return product, 0 if y.is_infinite() else unit.ZE  # found before a denormal y
    status = unit.denormal_status(y, x)
    if product.is_infinite() and y.kind == "finite" and x.kind == "finite":
        return product, status | unit.OE | PE  # a finite product beyond the range
    if product.kind != "finite" or y.is_zero():
        return product, status  # an infinite operand's infinity, or an exact zero
    if x.magnitude == power_of_two(primitives.floor_log2(x.magnitude)):
        _, rounded = unit.multiply(y, finite(primitives.floor_log2(x.magnitude)), 0x037F)
        return product, status | rounded & (PE | unit.UE | unit.OE)
    return product, unit.primitive_status([y, x], product)


def _sine_cosine(cosine):
    def run(x, control=None):
        if x.is_infinite():
            return DEFAULT_NAN, IE
        if x.is_zero():
            return (ONE if cosine else x), 0
        if x.magnitude >= RANGE_END:
            return x, C2
        result = primitives.sine_or_cosine(x, cosine)
        return result, unit.primitive_status([x], result)
    return run


def _sine_and_cosine(x):
    sine, status = _sine_cosine(False)(x)
    cosine, more = _sine_cosine(True)(x)
    return (cosine, sine), status | more


# The largest 80-bit value below 1 - sqrt(2) / 2, the end of FYL2XP1's range.
LOG_PLUS_ONE_RANGE_END = 0x95F619980C4336F7 * power_of_two(-65)


def _log2_plus_one(y, x):
    if (y.is_infinite() and x.is_zero()) or (y.is_zero() and x.is_infinite()):
        return DEFAULT_NAN, IE
    status = unit.denormal_status(y, x)
    negative = y.negative != x.negative
    if x.is_infinite():
        return (DEFAULT_NAN, IE) if x.negative else (infinity(y.negative), status)
    if x.is_zero() or y.is_zero():
        return finite(0, negative), status
    if y.is_infinite():
        return infinity(negative), status
    if x.signed() <= -1:
        return DEFAULT_NAN, IE
    result = primitives.y_log2_x_plus_one(y, x)
    return result, status | unit.primitive_status([], result)


def _remainder(nearest):
    return lambda a, b, control: unit.remainder(a, b, nearest)


SIGN_BIT = 1 << 79


def _sign_bit(operation):
    """FCHS or FABS: operation on ST(0)'s pattern, whatever it encodes (a pseudo-denormal
    stays one)."""
    def run(m):
        m.set(0, operation(m.bits(0)) if m.holds(1) else INDEFINITE)
    return run


def _compare_codes(quiet, pops):
    def run(m):
        order = "unordered"
        if m.holds(2):
            order, status = unit.compare(m.value(0), m.value(1), quiet)
            m.status |= status
        m.status |= unit.CODES[order]
        for _ in range(pops):
            m.pop()
    return run


FLAG_BITS = {"below": 0x01, "equal": 0x04, "above": 0, "unordered": 0x07}  # CF, ZF, CF PF ZF


def _compare_flags(quiet):
    def run(m):
        order = "unordered"
        if m.holds(2):
            order, status = unit.compare(m.value(0), m.value(1), quiet)
            m.status |= status
        m.eflags = FLAG_BITS[order]
    return run


def _test(m):
    order = "unordered"
    if m.holds(1):
        order, status = unit.compare(m.value(0), ZERO, False)
        m.status |= status
    m.status |= unit.CODES[order]


def _examine(m):
    bits = m.bits(0)
    if bits is None:
        # Empty: C3 C0, and C1 the sign of what FNINIT left there (+0).
        m.status |= unit.C3 | unit.C0
    else:
        m.status |= unit.examine(bits)


def _exchange(m):
    if not m.holds(2):
        for i in (0, 1):
            if m.bits(i) is None:
                m.set(i, INDEFINITE)
    top, below = m.bits(0), m.bits(1)
    m.set(0, below)
    m.set(1, top)


def _free(m):
    m.set(1, None)


def _store_tag_word(m):
    m.memory = m.tag_word()


def _load_control_word(m):
    m.control = m.memory & 0x1F3F | 0x0040
    m.memory = m.control


def _reset_control_word(m):
    m.memory = 0x037F


def _constant(name):
    def source(m):
        return primitives.round_bounds(CONSTANT_BOUNDS[name], direction=rounding(m.control)), 0
    return source


def _log2_ten_interval(bits):
    return primitives.log2_interval(10, bits + 4)


CONSTANT_BOUNDS = {
    "fldpi": lambda bits: primitives.pi_interval(bits + 4),
    "fldl2e": lambda bits: tuple(1 / b for b in reversed(primitives.ln2_interval(bits + 8))),
    "fldl2t": _log2_ten_interval,
    "fldlg2": lambda bits: tuple(1 / b for b in reversed(_log2_ten_interval(bits + 4))),
    "fldln2": lambda bits: primitives.ln2_interval(bits + 8),
}


def _narrow_load(fmt):
    return lambda m: unit.load_narrow(decode(fmt, m.memory))


def _narrow_store(fmt):
    def conversion(x, control):
        value, status = unit.round_to_format(fmt, x, control)
        return encode(fmt, value), status
    return conversion


def _integer_store(width, truncating):
    return lambda x, control: unit.store_integer(x, width, control, truncating)


def _divide_and_wait(m):
    _binary(unit.divide)(m)


def _repeated_remainder(m):
    step = _binary(_remainder(False))
    step(m)
    for _ in range(MOST_REMAINDER_STEPS - 1):
        if not m.status & C2:
            break
        m.status &= ~CONDITIONS
        step(m)


# The most FPREM steps the reduction runs (kMostRemainderSteps in src/fpu/reduction_bounds.h).
MOST_REMAINDER_STEPS = 31

INSTRUCTIONS = {
    "fld m32": _load(_narrow_load(SINGLE)),
    "fld m64": _load(_narrow_load(DOUBLE)),
    "fstp m32": _store(_narrow_store(SINGLE), 0xFFC00000),
    "fstp m64": _store(_narrow_store(DOUBLE), 0xFFF8000000000000),
    "fadd": _binary(unit.add),
    "fsub": _binary(unit.subtract),
    "fmul": _binary(unit.multiply),
    "fdiv": _binary(unit.divide),
    "fsqrt": _unary(unit.square_root),
    "fchs": _sign_bit(lambda bits: bits ^ SIGN_BIT),
    "fabs": _sign_bit(lambda bits: bits & ~SIGN_BIT),
    "fprem": _binary(_remainder(False)),
    "fprem loop": _repeated_remainder,
    "frndint": _unary(unit.round_to_integer),
    "fscale": _binary(unit.scale),
    "fptan": _pushing_pair(_tangent, True),
    "fpatan": _into_second(_nan_first(_arctangent, 2)),
    "fyl2x": _into_second(_nan_first(_log2, 2)),
    "f2xm1": _unary(_nan_first(_two_to_x, 1)),
    "fldpi": _load(_constant("fldpi")),
    "fldl2e": _load(_constant("fldl2e")),
    "fld1": _load(lambda m: (ONE, 0)),
    "fldz": _load(lambda m: (ZERO, 0)),
    "fcomi": _compare_flags(False),
    "fnstcw": _reset_control_word,
    "fsin": _unary(_nan_first(_sine_cosine(False), 1)),
    "fcos": _unary(_nan_first(_sine_cosine(True), 1)),
    "fsincos": _pushing_pair(_sine_and_cosine, True),
    "fyl2xp1": _into_second(_nan_first(_log2_plus_one, 2)),
    "fprem1": _binary(_remainder(True)),
    "fxtract": _pushing_pair(unit.extract, False),
    "fild m16": _load(lambda m: (unit.load_integer(m.memory, 16), 0)),
    "fild m32": _load(lambda m: (unit.load_integer(m.memory, 32), 0)),
    "fild m64": _load(lambda m: (unit.load_integer(m.memory, 64), 0)),
    "fist m16": _store(_integer_store(16, False), 0x8000, pop=False),
    "fist m32": _store(_integer_store(32, False), 0x80000000, pop=False),
    "fistp m16": _store(_integer_store(16, False), 0x8000),
    "fistp m32": _store(_integer_store(32, False), 0x80000000),
    "fistp m64": _store(_integer_store(64, False), 0x8000000000000000),
    "fisttp m16": _store(_integer_store(16, True), 0x8000),
    "fisttp m32": _store(_integer_store(32, True), 0x80000000),
    "fisttp m64": _store(_integer_store(64, True), 0x8000000000000000),
    "fbld": _load(lambda m: (unit.load_packed(m.memory), 0)),
    "fbstp": _store(unit.store_packed, unit.PACKED_INDEFINITE),
    "fldl2t": _load(_constant("fldl2t")),
    "fldlg2": _load(_constant("fldlg2")),
    "fldln2": _load(_constant("fldln2")),
    "fcom": _compare_codes(False, 0),
    "fcomp": _compare_codes(False, 1),
    "fcompp": _compare_codes(False, 2),
    "fucom": _compare_codes(True, 0),
    "fucomi": _compare_flags(True),
    "ftst": _test,
    "fxam": _examine,
    "fxch": _exchange,
    "ffree": _free,
    "fnstenv": _store_tag_word,
    "fldcw": _load_control_word,
    "fwait": _divide_and_wait,
}

# The instructions that set C0, C2 or C3 besides C1.
SETS_CODES = {"fprem", "fprem loop", "fprem1", "fcom", "fcomp", "fcompp", "fucom", "ftst",
              "fxam", "fptan", "fsin", "fcos", "fsincos"}


def run(mnemonic, control, stack, memory=0):
    """The machine after mnemonic runs under control on stack (patterns, top first)."""
    m = Machine(control, stack, memory)
    INSTRUCTIONS[mnemonic](m)
    return m


