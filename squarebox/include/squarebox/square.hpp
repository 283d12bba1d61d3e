// The square of a typed birth date: its working numbers, the digit counts,
// the cell texts and the table of cell and sum texts that the result screens
// draw.  Computed once from the typed word, read and never changed after.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace squarebox {

// The display table: the nine cell texts and the line sums, addressed by
// column and row, both counted from 1 to 4.  Columns 1 to 3 of rows 1 to 3
// hold the cells, column 4 the row sums, row 4 the column sums and the
// diagonal 1,5,9 in the corner.
class Quard {
 public:
  std::string& at(int column, int row) { return entries_[index(column, row)]; }
  const std::string& at(int column, int row) const { return entries_[index(column, row)]; }

 private:
  static constexpr std::size_t index(int column, int row) {
    return static_cast<std::size_t>((column - 1) * 4 + (row - 1));
  }
  std::array<std::string, 16> entries_;
};

// Everything the result screens show, and the steps that lead to it.  The
// members keep the reading's traditional names (a, a1 to a4 and their texts
// a1str to a4str, num, fq, quard, spec_quard), so that each step is found
// under the name it has wherever the reading is explained.
struct Square {
  std::string a;        // the typed word with its zeros removed
  std::int16_t a1 = 0;  // the four working numbers
  std::int16_t a2 = 0;
  std::int16_t a3 = 0;
  std::int16_t a4 = 0;
  std::string a1str;  // a1 to a4 as decimal texts
  std::string a2str;
  std::string a3str;
  std::string a4str;
  std::string series;                  // a, then a1str to a4str
  std::array<std::int16_t, 10> num{};  // how often each digit occurs in series
  std::array<std::string, 10> fq;      // fq[d]: the digit d, num[d] times; fq[0] empty
  Quard quard;
  std::string spec_quard;  // the sum of the diagonal 3,5,7
};

// Removes every "0" from the text in place and returns the same text
// (zechar, like intochar below, keeps the reading's traditional name).
std::string& zechar(std::string& text);

// The decimal text of a value: "-" before a negative one, "0" for zero.
std::string intochar(std::int16_t value);

// The square of a typed word of code page 866 bytes.  Any word the console
// delivers (up to its 126-character line) is computed in full: the texts
// grow as needed, and the 16-bit numbers cannot overflow at that length.
Square compute_square(std::string a);

}  // namespace squarebox
