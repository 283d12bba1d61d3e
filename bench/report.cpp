#include "report.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "console/keys.hpp"

namespace bench {
namespace {

constexpr double kBytesGoal = 1.3;
constexpr double kTimeGoal = 1.5;

std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

std::string verdict(bool met) { return met ? "met" : "missed"; }

void row(std::ostream& out, const std::string& what, const std::string& measured, const std::string& against,
         const std::string& ratio, const std::string& goal) {
  out << "| " << what << " | " << measured << " | " << against << " | " << ratio << " | " << goal << " |\n";
}

std::string mib(long kib) { return format("%.2f MiB", static_cast<double>(kib) / 1024.0); }

}  // namespace

void print_table(std::ostream& out, const std::string& name, const Figures& f) {
  out << "### " << name << "\n\n";
  out << "| " << name << " | measured | against | ratio | goal |\n";
  out << "|---|---:|---:|---:|---|\n";

  const double bytes_ratio = static_cast<double>(f.terminal_bytes) / static_cast<double>(f.bound.total());
  row(out,
      "bytes written to the terminal",
      std::to_string(f.terminal_bytes) + " B",
      "lower bound " + std::to_string(f.bound.total()) + " B",
      format("%.3f", bytes_ratio),
      "≤ 1.3: " + verdict(bytes_ratio <= kBytesGoal));

  // Each echo against the bytes of its own character.
  double worst = 0;
  std::size_t most = 0;
  std::size_t least = SIZE_MAX;
  for (std::size_t i = 0; i < f.echo_bytes.size(); ++i) {
    worst = std::max(worst, static_cast<double>(f.echo_bytes[i]) / static_cast<double>(f.echo_goal[i]));
    most = std::max(most, f.echo_bytes[i]);
    least = std::min(least, f.echo_bytes[i]);
  }
  const std::size_t goal = f.echo_goal.empty() ? 0 : *std::max_element(f.echo_goal.begin(), f.echo_goal.end());
  row(out,
      "bytes to echo one date character",
      (least == most ? std::to_string(most) : std::to_string(least) + " to " + std::to_string(most)) +
          " B for each of " + std::to_string(f.echo_bytes.size()),
      "the character itself: " + std::to_string(goal) + " B",
      format("%.2f", worst),
      "the character alone: " + verdict(f.echo_bytes == f.echo_goal && !f.echo_bytes.empty()));

  // The start-up with each C++ runtime: as built, and linked in.
  const std::string as_built = f.runtime_linked_in ? "runtime linked in" : "shared runtime";
  const auto time_row = [&out](const std::string& what, const Timing& t) {
    row(out,
        what,
        format("%.3f ms", t.program_ms),
        "replay " + format("%.3f ms", t.baseline_ms),
        format("%.2f", t.ratio()),
        "≤ 1.5: " + verdict(t.ratio() <= kTimeGoal));
  };
  time_row("time to the first frame (pseudo-terminal), " + as_built, f.first_frame);
  time_row("whole run, piped input and output, " + as_built, f.piped_run);
  time_row("time to the first frame (pseudo-terminal), runtime linked in", f.first_frame_static_runtime);
  time_row("whole run, piped input and output, runtime linked in", f.piped_run_static_runtime);

  const auto memory_row = [&](const std::string& what, const auto& m) {
    row(out, what, mib(m.program_kib), "replay " + mib(m.baseline_kib), format("%.2f", m.ratio()), "none set");
  };
  memory_row("peak resident memory (pseudo-terminal)", f.terminal_memory);
  memory_row("peak resident memory (piped)", f.piped_memory);

  row(out,
      "delay of a lone Esc",
      format("%.1f ms", f.lone_esc_ms),
      "a digit's echo " + format("%.2f ms", f.echo_ms),
      "",
      "the key decoder waits " + std::to_string(console::KeyDecoder::kEscapeTimeoutMs) + " ms for more bytes");
  row(out,
      "1 MB pasted at the date prompt, to the end",
      format("%.0f ms", f.paste_ms),
      "",
      "",
      "the line refuses all but 126 characters; no frame for each");
  out << "\n";

  out << f.frames << " frames; the bound is " << f.bound.glyph_bytes << " B of changed cells and "
      << f.bound.reach_bytes << " B to reach their " << f.bound.runs << " runs (" << f.bound.moves_total()
      << " B in all with a cursor move for every run: ratio "
      << format("%.3f", static_cast<double>(f.terminal_bytes) / static_cast<double>(f.bound.moves_total())) << "). ";
  out << "Times are medians of " << f.runs << " runs of each side, taken in turn";
  if (f.mismatches > 0)
    out << "; " << f.mismatches << " runs were left out: their output or exit status was not the expected";
  out << ". The bytes on the terminal are "
      << (f.same_as_recorded ? "byte for byte those of the recorded frames" : "NOT those of the recorded frames")
      << ".\n\n";
}

}  // namespace bench
