#include "measurements.hpp"

#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>

#include "child_process.hpp"

namespace bench {
namespace {

constexpr int kMemoryRuns = 5;

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

void save(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + path);
}

long read_kib(const std::string& path) {
  std::ifstream file(path);
  long kib = 0;
  if (!(file >> kib)) throw std::runtime_error("no memory report in " + path);
  return kib;
}

bool exited_cleanly(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

std::size_t bytes_in_frames(const RecordedRun& recorded) {
  std::size_t sum = 0;
  for (const Frame& frame : recorded.frames) sum += frame.bytes;
  return sum;
}

void count_bytes_and_bound(const Subject& subject, const RecordedRun& recorded, Figures& figures) {
  figures.frames = recorded.frames.size();
  console::Screen shown;  // the terminal starts cleared, its cursor at the top left
  for (const Frame& frame : recorded.frames) {
    figures.bound += frame_bound(shown, frame.screen);
    shown = frame.screen;
  }
  // The frames drawn after a character of the date was taken, before the next key.
  for (std::size_t i = 0; i < subject.date.size(); ++i) {
    const std::size_t taken = subject.before_date.size() + i + 1;
    std::size_t bytes = 0;
    for (const Frame& frame : recorded.frames)
      if (frame.keys_taken == taken) bytes += frame.bytes;
    figures.echo_bytes.push_back(bytes);
    figures.echo_goal.push_back(glyph_bytes(static_cast<unsigned char>(subject.date[i])));
  }
}

// When each key of a run on a pseudo-terminal is typed: key i once the
// terminal has received `typed_after[i]` bytes, every frame the recorded run
// drew before taking that key.  Keys typed all at once would be read ahead,
// and the program rightly draws no frame for a key that another already
// follows: its output would not be the recorded frames'.
struct Typing {
  std::string keys;  // one byte a key
  std::vector<std::size_t> typed_after;
};

Typing pace(const std::string& keys, const RecordedRun& recorded) {
  Typing typing{keys, {}};
  for (std::size_t key = 0; key < keys.size(); ++key) {
    std::size_t bytes = 0;
    for (const Frame& frame : recorded.frames)
      if (frame.keys_taken <= key) bytes += frame.bytes;
    typing.typed_after.push_back(bytes);
  }
  return typing;
}

// A full run on a pseudo-terminal: the time to the first frame, and every
// byte written.
struct TerminalRun {
  std::optional<double> first_frame_ms;
  std::string output;
  int status;
};

TerminalRun run_on_terminal(const std::vector<std::string>& command, std::size_t first_frame_bytes,
                            const Typing& typing) {
  PtyChild child(command);
  TerminalRun run{};
  if (const auto shown = child.read_until(first_frame_bytes))
    run.first_frame_ms = milliseconds(*shown - child.started());
  // Typed only once the first frame is out: the program's terminal is raw by then.
  for (std::size_t key = 0; key < typing.keys.size(); ++key) {
    if (!child.read_until(typing.typed_after[key])) break;  // the run fails on its output
    child.type(typing.keys.substr(key, 1));
  }
  child.read_to_end();
  run.status = child.wait();
  run.output = child.output();
  return run;
}

// The files that the replay baseline writes: the first frame, and the
// whole output of a piped run.
struct Captured {
  std::string first_frame;
  std::string first_frame_file;
  std::string piped;
  std::string piped_file;
};

Captured capture(const Subject& subject, const Setup& setup, const RecordedRun& recorded) {
  Captured c;
  c.first_frame = recorded.terminal.substr(0, recorded.frames.front().bytes);
  c.first_frame_file = setup.scratch + "/" + subject.name + ".first-frame";
  save(c.first_frame_file, c.first_frame);
  const PipedRun run = run_piped({subject.executable}, subject.piped_keys());  // warms the caches too
  if (!exited_cleanly(run.status)) throw std::runtime_error("the piped run failed");
  c.piped = run.output;
  c.piped_file = setup.scratch + "/" + subject.name + ".piped";
  save(c.piped_file, c.piped);
  return c;
}

// The program as built, the same program with the C++ runtime linked in,
// and the replay, started in turn run by run.
void time_first_frames(const Subject& subject, const Setup& setup, const RecordedRun& recorded,
                       const Captured& captured, Figures& figures) {
  std::vector<double> program;
  std::vector<double> static_runtime;
  std::vector<double> baseline;
  bool same = true;
  const Typing typing = pace(subject.terminal_keys(), recorded);
  for (int i = 0; i < setup.runs; ++i) {
    const TerminalRun own = run_on_terminal({subject.executable}, captured.first_frame.size(), typing);
    const TerminalRun linked_in =
        run_on_terminal({subject.static_runtime_executable}, captured.first_frame.size(), typing);
    const TerminalRun replay =
        run_on_terminal({setup.replay, captured.first_frame_file}, captured.first_frame.size(), {});
    figures.terminal_bytes = own.output.size();
    same = same && own.output == recorded.terminal && linked_in.output == recorded.terminal;
    if (!own.first_frame_ms || !linked_in.first_frame_ms || !replay.first_frame_ms || own.output != recorded.terminal ||
        linked_in.output != recorded.terminal || replay.output != captured.first_frame || !exited_cleanly(own.status) ||
        !exited_cleanly(linked_in.status) || !exited_cleanly(replay.status)) {
      ++figures.mismatches;
      continue;
    }
    program.push_back(*own.first_frame_ms);
    static_runtime.push_back(*linked_in.first_frame_ms);
    baseline.push_back(*replay.first_frame_ms);
  }
  figures.same_as_recorded = same;
  figures.first_frame = {median(program), median(baseline)};
  figures.first_frame_static_runtime = {median(static_runtime), median(baseline)};
}

void time_piped_runs(const Subject& subject, const Setup& setup, const Captured& captured, Figures& figures) {
  const std::string keys = subject.piped_keys();
  std::vector<double> program;
  std::vector<double> static_runtime;
  std::vector<double> baseline;
  for (int i = 0; i < setup.runs; ++i) {
    const PipedRun own = run_piped({subject.executable}, keys);
    const PipedRun linked_in = run_piped({subject.static_runtime_executable}, keys);
    const PipedRun replay = run_piped({setup.replay, captured.piped_file}, keys);
    if (own.output != captured.piped || linked_in.output != captured.piped || replay.output != captured.piped ||
        !exited_cleanly(own.status) || !exited_cleanly(linked_in.status) || !exited_cleanly(replay.status)) {
      ++figures.mismatches;
      continue;
    }
    program.push_back(milliseconds(own.elapsed));
    static_runtime.push_back(milliseconds(linked_in.elapsed));
    baseline.push_back(milliseconds(replay.elapsed));
  }
  figures.piped_run = {median(program), median(baseline)};
  figures.piped_run_static_runtime = {median(static_runtime), median(baseline)};
}

using Runner = std::function<int(const std::vector<std::string>&)>;

// The largest peak over a few runs of `command`, each started from the small
// peak_memory process, which writes the figure to `report`.
long peak_kib(const Setup& setup, const std::string& report, const std::vector<std::string>& command,
              const Runner& run) {
  std::vector<std::string> measured{setup.peak_memory, report};
  measured.insert(measured.end(), command.begin(), command.end());
  long most = 0;
  for (int i = 0; i < kMemoryRuns; ++i) {
    if (!exited_cleanly(run(measured))) throw std::runtime_error("a run for memory failed");
    most = std::max(most, read_kib(report));
  }
  return most;
}

void measure_memory(const Subject& subject, const Setup& setup, const RecordedRun& recorded, const Captured& captured,
                    Figures& figures) {
  const std::string report = setup.scratch + "/" + subject.name + ".peak";
  const std::size_t first_frame = captured.first_frame.size();
  const auto on_terminal = [first_frame](const Typing& typing) -> Runner {
    return [first_frame, typing](const std::vector<std::string>& command) {
      return run_on_terminal(command, first_frame, typing).status;
    };
  };
  const Runner piped = [keys = subject.piped_keys()](const std::vector<std::string>& command) {
    return run_piped(command, keys).status;
  };
  figures.terminal_memory = {
      peak_kib(setup, report, {subject.executable}, on_terminal(pace(subject.terminal_keys(), recorded))),
      peak_kib(setup, report, {setup.replay, captured.first_frame_file}, on_terminal({}))};
  figures.piped_memory = {peak_kib(setup, report, {subject.executable}, piped),
                          peak_kib(setup, report, {setup.replay, captured.piped_file}, piped)};
}

// At the date prompt: a digit, then a lone Esc that takes it back, a few
// times over; then the full date and the rest of the run.
void time_lone_esc(const Subject& subject, const RecordedRun& recorded, Figures& figures) {
  constexpr int kTries = 10;
  constexpr auto kRest = std::chrono::milliseconds(20);
  PtyChild child({subject.executable});
  if (!child.read_until(recorded.frames.front().bytes)) throw std::runtime_error("no first frame");
  child.type(subject.before_date);
  child.read_answer(kRest);
  std::vector<double> esc;
  std::vector<double> echo;
  for (int i = 0; i < kTries; ++i) {
    child.type(subject.date.substr(0, 1));
    const auto typed = Clock::now();
    if (const auto shown = child.read_answer(kRest)) echo.push_back(milliseconds(*shown - typed));
    child.type("\x1b");
    const auto pressed = Clock::now();
    if (const auto shown = child.read_answer(kRest)) esc.push_back(milliseconds(*shown - pressed));
  }
  child.type(subject.date + "\r" + subject.after_date);
  child.read_to_end();
  if (!exited_cleanly(child.wait()) || esc.size() != kTries) throw std::runtime_error("the run with Esc failed");
  figures.lone_esc_ms = median(esc);
  figures.echo_ms = median(echo);
}

// At the date prompt, one paste: the date, 1 MB that the full line
// refuses, then Enter and the rest of the run; timed from the paste to the
// end of the run.
void time_paste(const Subject& subject, const RecordedRun& recorded, Figures& figures) {
  constexpr std::size_t kPasteBytes = 1 << 20;
  PtyChild child({subject.executable});
  if (!child.read_until(recorded.frames.front().bytes)) throw std::runtime_error("no first frame");
  child.type(subject.before_date);
  child.read_answer(std::chrono::milliseconds(20));
  const auto pasted = Clock::now();
  child.type(subject.date + std::string(kPasteBytes, '7') + "\r" + subject.after_date);
  child.read_to_end();
  if (!exited_cleanly(child.wait())) throw std::runtime_error("the run with a paste failed");
  figures.paste_ms = milliseconds(Clock::now() - pasted);
}

}  // namespace

Figures measure(const Subject& subject, const Setup& setup) {
  Figures figures;
  figures.runs = setup.runs;
  figures.runtime_linked_in = setup.runtime_linked_in;
  const RecordedRun recorded = record_run(subject.program, subject.terminal_keys());
  if (recorded.frames.empty() || recorded.terminal.size() != bytes_in_frames(recorded))
    throw std::runtime_error("the terminal did not receive what the display sent");
  count_bytes_and_bound(subject, recorded, figures);
  const Captured captured = capture(subject, setup, recorded);
  time_first_frames(subject, setup, recorded, captured, figures);
  time_piped_runs(subject, setup, captured, figures);
  measure_memory(subject, setup, recorded, captured, figures);
  time_lone_esc(subject, recorded, figures);
  time_paste(subject, recorded, figures);
  return figures;
}

}  // namespace bench
