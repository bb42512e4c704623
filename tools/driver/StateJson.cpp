// JSON of the records, written by hand so the field order is fixed.
#include "tools/driver/StateJson.h"

namespace glumpo::replay {
namespace {

class Object {
 public:
  Object& Field(const char* name, long long value) {
    Key(name);
    text_ += std::to_string(value);
    return *this;
  }
  Object& Raw(const char* name, const std::string& json) {
    Key(name);
    text_ += json;
    return *this;
  }
  std::string Done() { return text_ + "}"; }

 private:
  void Key(const char* name) {
    text_ += first_ ? "" : ",";
    first_ = false;
    text_ += "\"";
    text_ += name;
    text_ += "\":";
  }
  std::string text_ = "{";
  bool first_ = true;
};

}  // namespace

std::string StateJson(const model::GameModel& m) {
  const model::PlayerState& p = m.Player;
  const std::string player = Object()
                                 .Field("X", p.X)
                                 .Field("Y", p.Y)
                                 .Field("Direction", p.Direction)
                                 .Field("Step", p.Step)
                                 .Field("Stride", p.Stride)
                                 .Field("Score", p.Score)
                                 .Field("Lives", p.Lives)
                                 .Field("Level", p.Level)
                                 .Field("DotsLeft", p.DotsLeft)
                                 .Field("GhostChain", p.GhostChain)
                                 .Field("Paused", p.Paused)
                                 .Field("Died", p.Died)
                                 .Field("AteDot", p.AteDot)
                                 .Field("BonusClock", p.BonusClock)
                                 .Field("BonusShown", p.BonusShown)
                                 .Field("BonusCleared", p.BonusCleared)
                                 .Field("FlashClock", p.FlashClock)
                                 .Field("MouthFrame", p.MouthFrame)
                                 .Field("MouthDelta", p.MouthDelta)
                                 .Field("MouthTimer", p.MouthTimer)
                                 .Done();
  std::string ghosts = "[";
  for (int i = 1; i <= 4; ++i) {
    const model::GhostState& g = m.Ghosts[i];
    ghosts += (i > 1 ? "," : "") + Object()
                                       .Field("X", g.X)
                                       .Field("Y", g.Y)
                                       .Field("Direction", g.Direction)
                                       .Field("Step", g.Step)
                                       .Field("Outside", g.Outside)
                                       .Field("Eaten", g.Eaten)
                                       .Field("FrightTimer", g.FrightTimer)
                                       .Field("Stride", g.Stride)
                                       .Field("CentreVisits", g.CentreVisits)
                                       .Field("HalfStep", g.HalfStep)
                                       .Done();
  }
  ghosts += "]";
  const model::GameSettings& s = m.Settings;
  const std::string settings = Object()
                                   .Field("Speed", s.Speed)
                                   .Field("Credits", s.Credits)
                                   .Field("Players", s.Players)
                                   .Field("CurrentPlayer", s.CurrentPlayer)
                                   .Field("HighScore", s.HighScore)
                                   .Field("Enhanced", s.Enhanced)
                                   .Field("InGame", s.InGame)
                                   .Done();
  return Object().Raw("player", player).Raw("ghosts", ghosts).Raw("settings", settings).Done();
}

std::string BoardJson(const model::GameModel& m) {
  std::string out = "[";
  for (int r = 0; r < model::kRows; ++r) {
    out += r > 0 ? ",\"" : "\"";
    for (int c = 0; c < model::kColumns; ++c) {
      switch (m.Maze[r][c].Content) {
        case model::kWall:
          out += 'W';
          break;
        case model::kDot:
          out += '.';
          break;
        case model::kPill:
          out += 'o';
          break;
        default:
          out += ' ';
          break;
      }
    }
    out += '"';
  }
  return out + "]";
}

std::string KeysJson(const play::PassKeys& k) {
  auto b = [](bool v) { return v ? std::string("true") : std::string("false"); };
  return "{\"up\":" + b(k.up) + ",\"down\":" + b(k.down) + ",\"left\":" + b(k.left) +
         ",\"right\":" + b(k.right) + ",\"p\":" + b(k.p) + "}";
}

}  // namespace glumpo::replay
