#include "tools/levelkit/shapes.h"


namespace Levelkit {

const std::vector<std::string>& TeachingBoards() {
  // One idea at a time, each a roll or so longer than the one before:
  // 1-3 rolling lying and standing, and a lying block rolling sideways;
  // 4-5 corner tiles only a standing block covers;
  // 6 a pocket only a lying block fills;
  // 7-8 turning at a corner of a narrow track, which needs the block standing there;
  // 9-11 a spur that must be done first, or be come back to.
  static const std::vector<std::string> boards = {
      "#\n#\nS\n",
      "S###\n",
      "###\nS##\n",
      "##.\n##.\n#S#\n",
      "####\nS##.\n",
      "#...\n###.\nS###\n",
      "...####\n...#...\n...#...\nS###...\n",
      "####\n#..#\n#..#\nS###\n",
      "#...\n#...\n####\nS###\n",
      "#S##\n###.\n##..\n#...\n",
      ".###\n###S\n.###\n.##.\n",
  };
  return boards;
}

}  // namespace Levelkit
