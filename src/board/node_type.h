#pragma once

#include <cstdint>
#include <string_view>

namespace sparkhollow {

// The kinds of board element; the values are stored, so they never change.
enum class NodeType : std::int32_t {
  StraightLink = 0,
  AngleLink = 1,  // the corner piece
  TLink = 2,
  Host = 3,    // a house
  Source = 4,  // a power station
  Cross = 5,   // a tile carrying two separate corner lines
};

// The kind's name as written in code ("StraightLink", "Host", ...).
std::string_view NodeTypeName(NodeType type);

// True for the pieces that carry power on: straight, corner, T and cross.
constexpr bool IsLinkPiece(NodeType type) {
  return type == NodeType::StraightLink || type == NodeType::AngleLink || type == NodeType::TLink ||
         type == NodeType::Cross;
}

}  // namespace sparkhollow
