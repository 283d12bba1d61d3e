// square_bench [RUNS]: measures every program and prints a table for each.
#include <unistd.h>  // mkdtemp, on macOS

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "measurements.hpp"
#include "report.hpp"
#include "square/programs.hpp"

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 200;
  if (runs < 1) {
    std::cerr << "usage: square_bench [RUNS]\n";
    return 2;
  }
  char scratch_template[] = "/tmp/square_bench.XXXXXX";
  const char* scratch = mkdtemp(scratch_template);
  if (!scratch) {
    std::cerr << "square_bench: no scratch folder\n";
    return 1;
  }
  const bench::Setup setup{PROGRAMS_LINK_THE_RUNTIME, REPLAY_PATH, PEAK_MEMORY_PATH, scratch, runs};
  // The full runs: any key, the date and Enter, then a key for each result screen.
#define SQUARE_BENCH_SUBJECT(program, result_screens) \
  {#program,                                          \
   program::main,                                     \
   SQUARE_PATH_##program,                             \
   "x",                                               \
   "12031985",                                        \
   std::string(result_screens, 'x'),                  \
   SQUARE_STATIC_RUNTIME_PATH_##program},
  const bench::Subject subjects[] = {SQUARE_FOR_EACH_PROGRAM(SQUARE_BENCH_SUBJECT)};
#undef SQUARE_BENCH_SUBJECT
  int status = 0;
  for (const bench::Subject& subject : subjects) {
    try {
      bench::print_table(std::cout, subject.name, bench::measure(subject, setup));
    } catch (const std::exception& error) {
      std::cerr << "square_bench: " << subject.name << ": " << error.what() << "\n";
      status = 1;
    }
  }
  // Every failure of a measurement is a std::exception (an IoError too), so
  // the scratch folder goes whatever happened.
  std::error_code removal;
  std::filesystem::remove_all(scratch, removal);
  if (removal) {
    std::cerr << "square_bench: " << scratch << " is left: " << removal.message() << "\n";
    status = 1;
  }
  return status;
}
