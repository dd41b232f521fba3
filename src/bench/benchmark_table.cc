#include "bench/benchmark_table.h"

namespace torvanix {

const std::array<BenchmarkDefinition, 12>& BenchmarkTable() {
  static const std::array<BenchmarkDefinition, 12> table = {{
      {"addition", "20,000 additions", 20000, 2, TimeSingleLoop<AddSingle>,
       TimeDoubleLoop<AddDouble>},
      {"subtraction", "20,000 subtractions", 20000, 2, TimeSingleLoop<SubtractSingle>,
       TimeDoubleLoop<SubtractDouble>},
      {"multiplication", "20,000 multiplications", 20000, 2, TimeSingleLoop<MultiplySingle>,
       TimeDoubleLoop<MultiplyDouble>},
      {"division", "20,000 divisions", 20000, 2, TimeSingleLoop<DivideSingle>,
       TimeDoubleLoop<DivideDouble>},
      {"square root", "20,000 square roots", 20000, 1, TimeSingleLoop<SquareRootSingle>,
       TimeDoubleLoop<SquareRootDouble>},
      {"sine", "5,000 sines", 5000, 1, TimeSingleLoop<SineSingle>, TimeDoubleLoop<SineDouble>},
      {"cosine", "5,000 cosines", 5000, 1, TimeSingleLoop<CosineSingle>,
       TimeDoubleLoop<CosineDouble>},
      {"tangent", "5,000 tangents", 5000, 1, TimeSingleLoop<TangentSingle>,
       TimeDoubleLoop<TangentDouble>},
      {"arctangent", "5,000 arctangents", 5000, 1, TimeSingleLoop<ArctangentSingle>,
       TimeDoubleLoop<ArctangentDouble>},
      {"exponential", "5,000 Exponents", 5000, 1, TimeSingleLoop<ExponentialSingle>,
       TimeDoubleLoop<ExponentialDouble>},
      {"natural log", "5,000 Natural Logs", 5000, 1, TimeSingleLoop<NaturalLogSingle>,
       TimeDoubleLoop<NaturalLogDouble>},
      {"power", "5,000 Powers", 5000, 2, TimeSingleLoop<PowerSingle>, TimeDoubleLoop<PowerDouble>},
  }};
  return table;
}

}  // namespace torvanix
