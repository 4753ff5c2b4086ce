#pragma once
// Counts heap allocations made through the global operator new in the benchmark binary, so a
// benchmark can report allocations per frame (or per step) next to its time.
#include <cstdint>

namespace precinct::bench {

std::uint64_t allocationCount();

// Allocations made while an instance is alive.
class AllocationScope {
public:
    AllocationScope() : start_(allocationCount()) {}
    std::uint64_t count() const { return allocationCount() - start_; }

private:
    std::uint64_t start_;
};

}  // namespace precinct::bench
