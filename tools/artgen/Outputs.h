// Every file the generator writes, by name, and how to make each one.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>

#include "tools/encoders/Encoders.h"

namespace glumpo::artgen {

using encoders::Bytes;

struct Output {
  std::string_view name;
  Bytes (*make)();
};

std::span<const Output> AllOutputs();

// Writes the named output into the folder; false for an unknown name or a failed write.
bool WriteOutput(std::string_view name, const std::filesystem::path& folder);

}  // namespace glumpo::artgen
