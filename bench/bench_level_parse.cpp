// Level loading against a bare JSON parse of the same bytes. The loader (decode with
// its own rules, then build the MapData) should stay within 1.3x of nlohmann::json::parse.
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "levels/generics_json_parser.h"
#include "levels/map_data.h"

namespace {

// A 9 x 12 level as the map editor writes it: pretty-printed, with the editor's own
// members, a tileset, a board layer and a main layer with a dozen objects.
std::string MakeLevel() {
  // These sizes are written out again as "width" and "height" in the text below, and the 108 cells
  // of the data array have to match them, so change them together.
  const int w = 9, h = 12;
  std::string data;
  for (int i = 0; i < w * h; ++i) {
    if (i) data += ", ";
    // Ids run from 1 to 3, the range of the tileset below, and about every fifth cell is 0. The
    // first row is 0, 2, 3, 1, 2, 0, 1, 2, 3; adding i / w moves the zeros from row to row.
    data += std::to_string((i * 7 + i / w) % 5 == 0 ? 0 : 1 + i % 3);
  }
  std::string objects;
  const char* types[] = {"start_point", "end_point", "grid", "color_grid", "plus_grid"};
  for (int k = 0; k < 12; ++k) {
    if (k) objects += ",\n";
    // Types repeat every five objects and the state alternates between 0 and 1. Object k = 9 has
    // id 10, type "color_grid", state 1, x 0 and y 640. The ids end at 12, which is why
    // "nextobjectid" below is 13.
    objects += R"(                {
                 "height":64,
                 "id":)" + std::to_string(k + 1) + R"(,
                 "name":"",
                 "properties":[
                        {
                         "name":"type",
                         "type":"string",
                         "value":")" + std::string(types[k % 5]) + R"("
                        },
                        {
                         "name":"state",
                         "type":"int",
                         "value":)" + std::to_string(k % 2) + R"(
                        }],
                 "rotation":0,
                 "type":"",
                 "visible":true,
                 "width":64,
                 "x":)" + std::to_string(64 * (k % w)) + R"(,
                 "y":)" + std::to_string(64 * (k % h + 1)) + R"(
                })";
  }
  return R"({ "compressionlevel":-1,
 "height":12,
 "infinite":false,
 "layers":[
        {
         "data":[)" + data + R"(],
         "height":12,
         "id":1,
         "name":"board",
         "opacity":1,
         "type":"tilelayer",
         "visible":true,
         "width":9,
         "x":0,
         "y":0
        },
        {
         "draworder":"topdown",
         "id":2,
         "name":"main",
         "objects":[
)" + objects + R"(],
         "opacity":1,
         "type":"objectgroup",
         "visible":true,
         "x":0,
         "y":0
        }],
 "nextlayerid":3,
 "nextobjectid":13,
 "orientation":"orthogonal",
 "renderorder":"right-down",
 "tiledversion":"1.8.2",
 "tileheight":64,
 "tilesets":[
        {
         "columns":3,
         "firstgid":1,
         "image":"floor.png",
         "imageheight":64,
         "imagewidth":192,
         "margin":0,
         "name":"floor",
         "spacing":0,
         "tilecount":3,
         "tileheight":64,
         "tilewidth":64
        }],
 "tilewidth":64,
 "type":"map",
 "version":"1.8",
 "width":9
})";
}

const std::string& Level() {
  // Built once, on the first call, so all three benchmarks read the same bytes and their times can
  // be compared.
  static const std::string text = MakeLevel();
  return text;
}

void BM_LoadLevel(benchmark::State& state) {
  for (auto _ : state) {
    Data::MapData map = Data::MapData::FromText(Level());
    benchmark::DoNotOptimize(map);
  }
  // Total bytes over all iterations, from which the library reports a throughput.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Level().size()));
}
BENCHMARK(BM_LoadLevel);

// Stops before the MapData is built, so the gap between this and BM_LoadLevel is roughly the cost
// of that second stage.
void BM_DecodeOnly(benchmark::State& state) {
  for (auto _ : state) {
    Json::Value v = GenericsJSONParser::JsonDecode(Level());
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Level().size()));
}
BENCHMARK(BM_DecodeOnly);

// The baseline: divide BM_LoadLevel's time by this one's to get the ratio. 13 us against 10 us
// would be exactly 1.3.
void BM_NlohmannParse(benchmark::State& state) {
  for (auto _ : state) {
    nlohmann::json j = nlohmann::json::parse(Level());
    benchmark::DoNotOptimize(j);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Level().size()));
}
BENCHMARK(BM_NlohmannParse);

}  // namespace
