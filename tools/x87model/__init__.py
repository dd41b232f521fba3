"""A model of the floating-point operations in exact rational arithmetic.

The unit's steps round to the 80-bit working format as the rules say, its primitives are
correctly rounded, and every result is independent of any floating-point hardware:
    from x87model import evaluate
    evaluate("Sine", "Double", 0x3FF0000000000000)  # -> the Double pattern of sin 1
"""
from .operations import OPERATIONS, PRECISIONS, evaluate

__all__ = ["OPERATIONS", "PRECISIONS", "evaluate"]
