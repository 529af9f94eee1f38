/*
 * Checks how a level text becomes a MapData: size, tile size, board matrix and main objects. Small
 * helpers wrap JSON fragments into a complete level, so that a test spells out just the part it
 * varies. Size members and object states go through the forgiving number parse, while board
 * entries go through the strict one. Failures are sorted by error type, and a last test checks
 * that the message names the first fault.
 */
#include "levels/map_data.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "util/errors.h"

namespace {
using Data::MapData;
using Data::ObjectType;
using Matrix = std::vector<std::vector<std::int32_t>>;

// A level text with the given board and object parts.
std::string Level(const std::string& size, const std::string& layers) {
  // Both arguments are pasted in as raw JSON members and elements, so a caller can pass malformed
  // or missing parts as well.
  return "{" + size + R"(,"tilewidth":64,"tileheight":32,"layers":[)" + layers + "]}";
}
// This size needs six board entries, in two rows of three; the board rows below are counted
// against it.
const std::string k3x2 = R"("width":3,"height":2)";

// Yields a whole "main" layer holding one object, where only the property list varies.
std::string Object(const std::string& properties) {
  return R"({"name":"main","objects":[{"x":64,"y":128,"width":64,"height":32,"properties":[)" +
         properties + "]}]}";
}

// The flat data is cut into rows of the map's width: entries 0 to 2 form row 0 and entries 3 to 5
// form row 1. The two trailing nines have no cell.
TEST(MapData, ReadsSizeBoardAndObjects) {
  const MapData map = MapData::FromText(
      Level(k3x2, R"({"name":"board","data":[1,0,2,0,3,0,9,9]},)" +
                      Object(R"({"name":"state","value":1},{"name":"type","value":"end_point"})")));
  EXPECT_EQ(map.Size, glm::ivec2(3, 2));
  EXPECT_EQ(map.TileWidth, 64);
  EXPECT_EQ(map.TileHeight, 32);
  EXPECT_EQ(map.BoardMatrix, (Matrix{{1, 0, 2}, {0, 3, 0}}));  // extra entries ignored
  ASSERT_TRUE(map.MainObjects.has_value());
  ASSERT_EQ(map.MainObjects->size(), 1u);
  const MapData::MapObject& o = map.MainObjects->front();
  EXPECT_EQ(o.Type, ObjectType::ExitPoint);
  EXPECT_EQ(o.State, 1);
  EXPECT_EQ(o.Position, glm::vec2(64, 128));
  EXPECT_EQ(o.Size, glm::vec2(64, 32));
}

// Properties are applied in order, so a later one of the same name wins. Without any, an object is
// a Box with state 0. A state that cannot be parsed gives 0, but a state with no value member
// gives -1. Names are case-sensitive, and unknown names and elements that are not objects are
// skipped.
TEST(MapData, ObjectProperties) {
  struct Case {
    const char* properties;
    ObjectType type;
    std::int32_t state;
  };
  const Case cases[] = {
      {"", ObjectType::Box, 0},
      {R"({"name":"type","value":"grid"})", ObjectType::Normal, 0},
      {R"({"name":"type","value":"color_grid"},{"name":"type","value":"plus_grid"})", ObjectType::Plus, 0},
      {R"({"name":"type","value":"start_point"},{"name":"state","value":"1"})", ObjectType::Box, 1},
      {R"({"name":"state","value":"abc"})", ObjectType::Box, 0},
      {R"({"name":"state"})", ObjectType::Box, -1},
      {R"({"name":"state","value":7},{"name":"state","value":2.0})", ObjectType::Box, 2},
      {R"({"name":"State","value":"nonsense"},{"name":"other","value":1},5,null)", ObjectType::Box, 0},
  };
  for (const Case& c : cases) {
    const MapData map = MapData::FromText(Level(k3x2, Object(c.properties)));
    const MapData::MapObject& o = map.MainObjects->front();
    EXPECT_EQ(o.Type, c.type) << c.properties;
    EXPECT_EQ(o.State, c.state) << c.properties;
  }
}

// No trimming and no case folding: an unknown type raises instead of falling back to Box, both in
// the direct call and when a whole level is loaded.
TEST(MapData, TypeTextIsExact) {
  EXPECT_EQ(MapData::MapObject::ObjectTypeFromString("color_grid"), ObjectType::Color);
  for (const char* text : {"start_point ", "Start_point", "", "start"}) {
    EXPECT_THROW(MapData::MapObject::ObjectTypeFromString(text), Utils::InvalidOperationError) << text;
    const std::string props = std::string(R"({"name":"type","value":")") + text + "\"}";
    EXPECT_THROW(MapData::FromText(Level(k3x2, Object(props))), Utils::InvalidOperationError) << text;
  }
}

// A later layer replaces an earlier one of the same name even when it brings less: a second "main"
// without objects leaves MainObjects empty. An empty object list still counts as present. Elements
// that are not objects are skipped, and numeric text in the board data is accepted.
TEST(MapData, Layers) {
  struct Case {
    const char* layers;
    std::optional<Matrix> board;
    bool hasMain;
  };
  const Case cases[] = {
      {R"({"name":"Board","data":[1,1,1,1,1,1]})", std::nullopt, false},  // case-sensitive
      {R"({"data":[1,1,1,1,1,1]},{"name":"other","data":[]})", std::nullopt, false},
      {R"({"name":"board","data":[1,1,1,1,1,1]},{"name":"board","data":[2,2,2,2,2,2]})",
       Matrix{{2, 2, 2}, {2, 2, 2}}, false},  // the later layer wins
      {R"({"name":"main","objects":[]},{"name":"main"})", std::nullopt, false},
      {R"({"name":"main","objects":[]})", std::nullopt, true},
      {R"({"name":"board","data":["1"," 2 ","-0",4,5,6]},7,"x")", Matrix{{1, 2, 0}, {4, 5, 6}}, false},
  };
  for (const Case& c : cases) {
    const MapData map = MapData::FromText(Level(k3x2, c.layers));
    EXPECT_EQ(map.BoardMatrix, c.board) << c.layers;
    EXPECT_EQ(map.MainObjects.has_value(), c.hasMain) << c.layers;
  }
}

// An unreadable size becomes 0 and does not raise: 2.5 is not whole and "x" is not a number.
TEST(MapData, SizeMembersGoThroughTheForgivingParse) {
  const MapData map = MapData::FromText(
      R"({"width":2.5,"height":"0","tilewidth":" 1,024 ","tileheight":"x","layers":[]})");
  EXPECT_EQ(map.Size, glm::ivec2(0, 0));
  EXPECT_EQ(map.TileWidth, 1024);
  EXPECT_EQ(map.TileHeight, 0);
}

// With no rows there is no entry to read, so the absent data goes unnoticed; on a 3 by 2 board the
// same layer raises NullReferenceError. The result is a present but empty matrix.
TEST(MapData, EmptyBoardNeedsNoData) {
  const MapData map = MapData::FromText(Level(R"("width":3,"height":0)", R"({"name":"board"})"));
  EXPECT_EQ(map.BoardMatrix, Matrix{});
}

// Each text must raise the error kind of its row.
template <typename Error>
void ExpectError(const std::vector<std::string>& texts) {
  // EXPECT_THROW also accepts a type derived from Error, so a row proves the kind and not the
  // exact class.
  for (const std::string& text : texts) {
    EXPECT_THROW(MapData::FromText(text), Error) << text;
  }
}

TEST(MapData, Failures) {
  // Besides unreadable text, this kind covers members that are null, lists that are absent or of
  // another type, and an object that lacks its properties or a coordinate.
  ExpectError<Utils::NullReferenceError>({
      "not json",
      "null",
      R"({"width":3,"height":2,"tilewidth":64,"tileheight":64})",
      R"({"width":3,"height":2,"tilewidth":64,"tileheight":64,"layers":{}})",
      R"({"width":null,"height":2,"tilewidth":64,"tileheight":64,"layers":[]})",
      Level(k3x2, R"({"name":"board"})"),
      Level(k3x2, R"({"name":"board","data":{}})"),
      Level(k3x2, R"({"name":"main","objects":[{"x":0,"y":0,"width":1,"height":1}]})"),
      Level(k3x2, R"({"name":"main","objects":[{"y":0,"width":1,"height":1,"properties":[]}]})"),
      Level(k3x2, R"({"name":"main","objects":[{"x":null,"y":0,"width":1,"height":1,"properties":[]}]})"),
      Level(k3x2, R"({"name":"main","objects":[3]})"),
  });
  // Valid JSON whose root is not an object, as opposed to a null root, which belongs to the group
  // above.
  ExpectError<Utils::InvalidCastError>({"[1,2]", "\"text\"", "5"});
  // An absent size member raises this kind, while one that is present but null raises
  // NullReferenceError.
  ExpectError<Utils::KeyNotFoundError>({R"({"width":3,"height":2,"tilewidth":64,"layers":[]})"});
  // Board entries are strict: "1,000" fails here although a size member would accept it. The whole
  // list is converted before it is cut to the board, so a bad seventh entry fails a board of six
  // cells. 1e20 lands in this group because its text form has an exponent.
  ExpectError<Utils::FormatError>({
      Level(k3x2, R"({"name":"board","data":[1,0,2.5,0,3,0]})"),
      Level(k3x2, R"({"name":"board","data":[1,0,2,0,3,0,"x"]})"),  // extra entries still read
      Level(k3x2, R"({"name":"board","data":[1,0,2,0,3,true]})"),
      Level(k3x2, R"({"name":"board","data":[1,0,2,0,3,null]})"),
      Level(k3x2, R"({"name":"board","data":[1,0,2,0,3,"1,000"]})"),
      Level(k3x2, R"({"name":"board","data":[1,0,2,0,3,1e20]})"),
  });
  // 3000000000 is written as plain digits, so it fails on range and not on format. Each side is
  // checked by itself and before the data is used, so a zero on the other side does not excuse a
  // huge one, and negative sides fail as well.
  ExpectError<Utils::OverflowError>({
      Level(k3x2, R"({"name":"board","data":[1,0,2,0,3,3000000000]})"),
      Level(k3x2, R"({"name":"board","data":[1,0,2,0,3,"-2147483649"]})"),
      // Boards beyond MaxSide, whatever their data.
      Level(R"("width":0,"height":1000000000)", R"({"name":"board","data":[]})"),
      Level(R"("width":5000000,"height":0)", R"({"name":"board","data":[]})"),
      Level(R"("width":2000000000,"height":1)", R"({"name":"board","data":[1]})"),
      Level(R"("width":65,"height":1)", R"({"name":"board","data":[1]})"),
      Level(R"("width":-1,"height":2)", R"({"name":"board","data":[1]})"),
      Level(R"("width":3,"height":-2147483648)", R"({"name":"board","data":[1]})"),
      // Objects beyond any board.
      Level(k3x2, R"({"name":"main","objects":[{"x":1e30,"y":0,"width":1,"height":1,"properties":[]}]})"),
      Level(k3x2, R"({"name":"main","objects":[{"x":0,"y":-1e7,"width":1,"height":1,"properties":[]}]})"),
      Level(k3x2, R"({"name":"main","objects":[{"x":0,"y":0,"width":1,"height":3e38,"properties":[]}]})"),
  });
  // Five entries are too few for six cells. A board without columns but with 64 rows passes the
  // side limit and fails here, whereas one without rows loads as empty.
  ExpectError<Utils::IndexOutOfRangeError>({
      Level(k3x2, R"({"name":"board","data":[1,0,2,0,3]})"),
      Level(R"("width":0,"height":64)", R"({"name":"board","data":[]})"),
  });
}

// The counterpart of the overflow rows: a board with both sides at MaxSide and coordinates of one
// million either way must still be accepted.
TEST(MapData, LargestBoardAndObjectsAtTheLimitsStillLoad) {
  std::string data;
  for (int i = 0; i < MapData::MaxSide * MapData::MaxSide; ++i) data += i ? ",1" : "1";
  const std::string side = std::to_string(MapData::MaxSide);
  const MapData map = MapData::FromText(
      Level("\"width\":" + side + ",\"height\":" + side,
            R"({"name":"board","data":[)" + data + R"(]},{"name":"main","objects":[{"x":-1e6,"y":1e6,"width":1,"height":1,"properties":[]}]})"));
  EXPECT_EQ(map.Size, glm::ivec2(MapData::MaxSide, MapData::MaxSide));
  EXPECT_EQ(map.MainObjects->front().Position, glm::vec2(-1e6f, 1e6f));
}

// The first fault of the text is the one named, not a member further down.
TEST(MapData, ErrorNamesTheFirstFault) {
  struct Case {
    std::string text, says;
  };
  // Rows that break several things show the order of checks: the text itself, then the root, then
  // width before height, and x before y in an object. 1e400 is refused as text because it does not
  // fit a double.
  for (const Case& c : {Case{"", "not JSON"}, Case{"garbage", "not JSON"}, Case{R"({"width":3,"hei)", "not JSON"},
                        Case{"1e400", "not JSON"}, Case{"[1]", "not a JSON object"},
                        Case{R"({"height":2,"tilewidth":64,"tileheight":64,"layers":[]})", "\"width\""},
                        Case{R"({"width":2,"tilewidth":64,"tileheight":64,"layers":[]})", "\"height\""},
                        Case{Level(k3x2, R"({"name":"main","objects":[{"width":1,"height":1,"properties":[]}]})"),
                             "\"x\""}}) {
    // Caught through the common base because the rows raise different kinds; only the message
    // matters here.
    try {
      MapData::FromText(c.text);
      // ADD_FAILURE records the miss and lets the remaining rows run, where FAIL would leave the
      // test.
      ADD_FAILURE() << c.text << ": no error";
    } catch (const Utils::GameError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.text << ": " << e.what();
    }
  }
}

}  // namespace
