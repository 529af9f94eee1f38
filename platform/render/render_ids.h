// Small numbers for the names a renderer draws by (meshes, sprites, shaders,
// skins, animations), so a backend keys its tables by number and the render list
// holds no strings. Ids are process-wide and stable for the process's life; 0 is
// the empty name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::RenderIds {

using Id = std::uint32_t;
inline constexpr Id None = 0;

// The id of `name`, made on first sight. "" gives None.
Id Of(std::string_view name);
// The name of an id; "" for None or an id never made.
const std::string& Name(Id id);
// How many ids exist (None included), so a backend can size a table by id.
std::size_t Count();

}  // namespace platform::RenderIds
