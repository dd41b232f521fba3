#include "bench/benchmark_table.h"

namespace torvanix {

const std::array<BenchmarkDefinition, 12>& BenchmarkTable() {
  static const std::array<BenchmarkDefinition, 12> table = {{
      {"addition", "20,000 additions", 20000, 2, TimeSingleLoop<AddSingle>,
       TimeDoubleLoop<AddDouble>, 1.5, 2.5},
      {"subtraction", "20,000 subtractions", 20000, 2, TimeSingleLoop<SubtractSingle>,
       TimeDoubleLoop<SubtractDouble>, 1, 3},
      {"multiplication", "20,000 multiplications", 20000, 2, TimeSingleLoop<MultiplySingle>,
       TimeDoubleLoop<MultiplyDouble>, 1.5, 2.5},
      {"division", "20,000 divisions", 20000, 2, TimeSingleLoop<DivideSingle>,
       TimeDoubleLoop<DivideDouble>, 1, 4},
      {"square root", "20,000 square roots", 20000, 1, TimeSingleLoop<SquareRootSingle>,
       TimeDoubleLoop<SquareRootDouble>, 2, 0},
      {"sine", "5,000 sines", 5000, 1, TimeSingleLoop<SineSingle>, TimeDoubleLoop<SineDouble>, 1,
       0},
      {"cosine", "5,000 cosines", 5000, 1, TimeSingleLoop<CosineSingle>,
       TimeDoubleLoop<CosineDouble>, 1, 0},
      {"tangent", "5,000 tangents", 5000, 1, TimeSingleLoop<TangentSingle>,
       TimeDoubleLoop<TangentDouble>, 1, 0},
      {"arctangent", "5,000 arctangents", 5000, 1, TimeSingleLoop<ArctangentSingle>,
       TimeDoubleLoop<ArctangentDouble>, 1, 0},
      {"exponential", "5,000 Exponents", 5000, 1, TimeSingleLoop<ExponentialSingle>,
       TimeDoubleLoop<ExponentialDouble>, 1, 0},
      {"natural log", "5,000 Natural Logs", 5000, 1, TimeSingleLoop<NaturalLogSingle>,
       TimeDoubleLoop<NaturalLogDouble>, 10, 0},
      {"power", "5,000 Powers", 5000, 2, TimeSingleLoop<PowerSingle>, TimeDoubleLoop<PowerDouble>,
       2, 10},
  }};
  return table;
}

ProgramState StandardOperandVariables(const BenchmarkDefinition& bench) {
  ProgramState vars;
  vars.SingleA = static_cast<Single>(bench.standardFirst);
  vars.SingleB = static_cast<Single>(bench.standardSecond);
  vars.DoubleA = bench.standardFirst;
  vars.DoubleB = bench.standardSecond;
  return vars;
}

}  // namespace torvanix
