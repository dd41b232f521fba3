// The names the comparison's JSON report gives its forms and example groups, written and read
// back by --merge.
#pragma once

#include <optional>
#include <string_view>

#include "compare/example_keeper.h"
#include "compare_report/comparison_report.h"

namespace torvanix {

// Returns "operations", "instructions" or "exhaustive".
constexpr const char* FormName(ComparisonForm form) {
  switch (form) {
    case ComparisonForm::Instructions:
      return "instructions";
    case ComparisonForm::Exhaustive:
      return "exhaustive";
    case ComparisonForm::Operations:
      break;
  }
  return "operations";
}

// Returns "within", "beyond" or "stopped".
constexpr const char* GroupName(ExampleGroup group) {
  switch (group) {
    case ExampleGroup::Beyond:
      return "beyond";
    case ExampleGroup::Stopped:
      return "stopped";
    case ExampleGroup::Within:
      break;
  }
  return "within";
}

// Returns the form or group that name names, or nothing.
inline std::optional<ComparisonForm> FormNamed(std::string_view name) {
  for (const ComparisonForm form :
       {ComparisonForm::Operations, ComparisonForm::Instructions, ComparisonForm::Exhaustive}) {
    if (name == FormName(form)) return form;
  }
  return std::nullopt;
}
inline std::optional<ExampleGroup> GroupNamed(std::string_view name) {
  for (const ExampleGroup group :
       {ExampleGroup::Within, ExampleGroup::Beyond, ExampleGroup::Stopped}) {
    if (name == GroupName(group)) return group;
  }
  return std::nullopt;
}

}  // namespace torvanix
