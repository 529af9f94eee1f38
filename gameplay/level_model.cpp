/*
 * Plays the puzzle's rules on state values and turns a state into text and back. StartState makes
 * the first state, and Step derives each later one as a copy, so a caller can keep the old one.
 * Encode and Decode mirror each other through PaintedText and PaintedFromText, so a change of
 * format on one side needs the same on the other. Decode looks only at the record itself; Misfit
 * is the check of a state against its board.
 */
#include "gameplay/level_model.h"

#include <bit>

#include <nlohmann/json.hpp>

#include "app/constants.h"

namespace Gameplay::Model {

int CellSet::Count() const {
  int n = 0;
  for (std::uint64_t w : _words) n += std::popcount(w);
  return n;
}

bool CellSet::IsSubsetOf(const CellSet& other) const {
  if (other._words.size() < _words.size()) return false;
  for (std::size_t i = 0; i < _words.size(); ++i) {
    // A bit left after the masking is a member that `other` lacks: 0110 against 0010 leaves 0100.
    if (_words[i] & ~other._words[i]) return false;
  }
  return true;
}

State StartState(const Board& board, int color) {
  State s;
  s.pose = Pose{board.Start()};
  s.painted = CellSet(board.CellCount());
  // A start cell without floor stays unpainted, which also keeps Index from being used on a cell
  // outside the board.
  if (board.HasFloor(board.Start())) s.painted.Set(board.Index(board.Start()));
  s.color = color;
  return s;
}

std::optional<State> Step(const Board& board, const State& state, Direction dir) {
  const BoxRules::CellList cells = BoxRules::MoveCells(state.pose, dir);
  for (const Cell& c : cells) {
    // HasFloor checks the bounds, which Index does not: on a board 5 wide, x 5 in row 0 would give
    // index 5, the first cell of row 1.
    if (!board.HasFloor(c)) return std::nullopt;
  }
  State next = state;
  next.pose = BoxRules::Roll(state.pose, dir);
  for (const Cell& c : cells) next.painted.Set(board.Index(c));
  ++next.rolls;
  return next;
}

bool IsComplete(const Board& board, const State& state) { return board.Floor().IsSubsetOf(state.painted); }

std::optional<std::string> Misfit(const Board& board, const State& state) {
  // Has to come first, as the Test calls below look up this board's indices in the painted set
  // without a bounds check.
  if (state.painted.size() != board.CellCount()) return "it is for a board of another size";
  const BoxRules::CellList covered = BoxRules::Footprint(state.pose);
  for (const Cell& c : covered) {
    if (!board.HasFloor(c)) return "the block is off the floor";
    if (!state.painted.Test(board.Index(c))) return "the block stands on unpainted floor";
  }
  // A standing block has no lying axis; the rules never leave one set.
  if (!state.pose.isLandscape && state.pose.isUp) return "the block's pose is not one the rules make";
  if (!state.painted.IsSubsetOf(board.Floor())) return "paint lies off the floor";
  if (state.color < 0 || state.color >= static_cast<int>(C::GameplayConfig::ColorCount)) {
    return "the colour is not one of the catalogue";
  }
  if (state.rolls < 0) return "the roll count is negative";
  return std::nullopt;
}

namespace {

constexpr char kHex[] = "0123456789abcdef";

// Four cells a digit, the first cell in the lowest bit of the first digit.
std::string PaintedText(const CellSet& painted) {
  std::string text;
  for (int i = 0; i < painted.size(); i += 4) {
    int digit = 0;
    // With 6 cells and 0, 2 and 5 painted, the digits are 1 + 4 = 5 and then 2, so the text is
    // "52".
    for (int b = 0; b < 4 && i + b < painted.size(); ++b) digit |= painted.Test(i + b) << b;
    text += kHex[digit];
  }
  return text;
}

std::optional<CellSet> PaintedFromText(const std::string& text, int size) {
  // The digit count rounds up, so 6 cells need 2 digits.
  if (static_cast<int>(text.size()) != (size + 3) / 4) return std::nullopt;
  CellSet painted(size);
  for (int i = 0; i < static_cast<int>(text.size()); ++i) {
    const char ch = text[static_cast<std::size_t>(i)];
    int digit = 0;
    if (ch >= '0' && ch <= '9') digit = ch - '0';
    else if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
    else return std::nullopt;
    for (int b = 0; b < 4; ++b) {
      const int cell = i * 4 + b;
      if (!(digit >> b & 1)) continue;
      // With 6 cells the second digit may use only its two low bits, so "04" (cell 6) is refused.
      // Such a bit would land in the spare part of the last word and upset Count and comparisons.
      if (cell >= size) return std::nullopt;  // bits past the board
      painted.Set(cell);
    }
  }
  return painted;
}

}  // namespace

std::string Encode(const std::string& level, const Board& board, const State& state) {
  const Pose& p = state.pose;
  const nlohmann::json j = {
      {"level", level},
      {"width", board.Width()},
      {"height", board.Height()},
      {"block", {p.ref.x, p.ref.z, p.isLandscape ? 1 : 0, p.isUp ? 1 : 0, p.isLeft ? 1 : 0}},
      {"painted", PaintedText(state.painted)},
      {"color", state.color},
      {"rolls", state.rolls},
  };
  return j.dump();
}

std::optional<Stored> Decode(const std::string& text, std::string* why) {
  auto fail = [&](const char* reason) -> std::optional<Stored> {
    if (why) *why = reason;
    return std::nullopt;
  };
  // With exceptions turned off, broken text gives a discarded value, which the object test
  // refuses.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return fail("it is not a JSON object");
  auto integer = [&](const char* key, int& out) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    const auto v = it->get<std::int64_t>();
    // The value is held in 64 bits up to here, so 2147483648 is refused and not narrowed to a
    // wrong int.
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
  };
  Stored s;
  if (!j.contains("level") || !j["level"].is_string()) return fail("it names no level");
  s.level = j["level"].get<std::string>();
  // Both sizes are known to be positive before the division. Dividing avoids a product that could
  // overflow: at height 3 the widest board is 4096 / 3 = 1365.
  if (!integer("width", s.width) || !integer("height", s.height) || s.width <= 0 || s.height <= 0 ||
      s.width > 4096 / s.height) {
    return fail("its board size is missing or out of range");
  }
  const auto block = j.find("block");
  if (block == j.end() || !block->is_array() || block->size() != 5) return fail("its block is not five numbers");
  int b[5] = {};
  for (std::size_t i = 0; i < 5; ++i) {
    const auto& v = (*block)[i];
    if (!v.is_number_integer()) return fail("its block is not five numbers");
    const auto n = v.get<std::int64_t>();
    // The first two numbers are the block's cell; the other three are flags and must be 0 or 1.
    if (n < -1000 || n > 1000 || (i >= 2 && n != 0 && n != 1)) return fail("its block is out of range");
    b[i] = static_cast<int>(n);
  }
  // The five numbers are read in the order Encode writes them.
  s.state.pose = Pose{{b[0], b[1]}, b[2] == 1, b[3] == 1, b[4] == 1};
  if (!j.contains("painted") || !j["painted"].is_string()) return fail("it has no painted cells");
  const auto painted = PaintedFromText(j["painted"].get<std::string>(), s.width * s.height);
  if (!painted) return fail("its painted cells do not match its board size");
  s.state.painted = *painted;
  if (!integer("color", s.state.color) || !integer("rolls", s.state.rolls)) return fail("its colour or roll count is missing");
  return s;
}

}  // namespace Gameplay::Model
