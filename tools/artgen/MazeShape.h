// The outline of the maze walls as a signed distance field over the 448 x 496 play field,
// computed from the layout: the wall tiles, inset from the floor and rounded at every corner.
#pragma once

#include <vector>

namespace glumpo::artgen {

inline constexpr int kFieldWidth = 448;
inline constexpr int kFieldHeight = 496;

// How far the drawn walls stay inside their tiles, and the radius of their rounded corners.
inline constexpr double kWallInset = 2.5;
inline constexpr double kCornerRadius = 5.0;

// The ghost house door: a bar across the gap left in the house's top wall (row 12, columns
// 13 and 14), centred at x = 224.
struct DoorBar {
  double left = 206.0;
  double right = 242.0;
  double top = 198.0;
  double bottom = 202.0;
};
inline constexpr DoorBar kDoor{};

class MazeField {
 public:
  MazeField();

  // Signed distance in pixels from the centre of pixel (x, y) to the wall outline: negative
  // inside a wall, positive on the floor. Outside the field it reads as far floor.
  double Distance(int x, int y) const;
  // Unit normal of the outline pointing out of the wall (towards the floor), by central
  // differences.
  void Normal(int x, int y, double& nx, double& ny) const;

 private:
  std::vector<float> distance_;
};

// The one field the generator shares between all maze pictures.
const MazeField& TheMazeField();

}  // namespace glumpo::artgen
