// Writes every game-state variable as JSON, in the order the state declares them.
#include "shell/state_json.h"

#include <fstream>
#include <sstream>

#include "platform/errors.h"
#include "shell/form1.h"

namespace {

class JsonWriter {
public:
  void Add(const char* name, bool v) { Key(name) << (v ? "true" : "false"); }
  void Add(const char* name, int32_t v) { Key(name) << v; }
  void Add(const char* name, const std::string& v) { Quoted(Key(name), v); }
  void Add(const char* name, const std::array<std::array<int32_t, 8>, 8>& table) {
    std::ostream& o = Key(name);
    o << '[';
    for (size_t i = 0; i < table.size(); ++i) {
      o << (i ? ", [" : "[");
      for (size_t j = 0; j < table[i].size(); ++j) o << (j ? ", " : "") << table[i][j];
      o << ']';
    }
    o << ']';
  }
  void Add(const char* name, const std::array<std::string, 9>& texts) {
    std::ostream& o = Key(name);
    o << '[';
    for (size_t i = 0; i < texts.size(); ++i) {
      if (i) o << ", ";
      Quoted(o, texts[i]);
    }
    o << ']';
  }
  void AddRaw(const char* name, const std::string& json) { Key(name) << json; }
  std::string Finish() { return out_.str() + "\n}\n"; }

private:
  std::ostream& Key(const char* name) {
    out_ << (first_ ? "{\n  \"" : ",\n  \"") << name << "\": ";
    first_ = false;
    return out_;
  }
  static void Quoted(std::ostream& o, const std::string& text) {
    o << '"';
    for (unsigned char c : text) {
      if (c == '"' || c == '\\') {
        o << '\\' << c;
      } else if (c < 0x20) {
        static const char* hex = "0123456789abcdef";
        o << "\\u00" << hex[c >> 4] << hex[c & 15];
      } else {
        o << c;
      }
    }
    o << '"';
  }
  std::ostringstream out_;
  bool first_ = true;
};

}  // namespace

std::string GameStateJson(const TForm1& f) {
  JsonWriter w;
#define PLINOR_STATE(name) w.Add(#name, f.name)
  PLINOR_STATE(RaceActive); PLINOR_STATE(Crashed); PLINOR_STATE(WallsSolid);
  PLINOR_STATE(Jumping); PLINOR_STATE(Boosting); PLINOR_STATE(AnimFrame);
  PLINOR_STATE(BoostTicks); PLINOR_STATE(JumpHeight);
  PLINOR_STATE(PosX); PLINOR_STATE(PosY); PLINOR_STATE(Angle);
  PLINOR_STATE(Speed); PLINOR_STATE(Stride); PLINOR_STATE(SafeX); PLINOR_STATE(SafeY);
  PLINOR_STATE(ProbeAhead); PLINOR_STATE(ProbeLeft); PLINOR_STATE(ProbeRight);
  PLINOR_STATE(Horizon); PLINOR_STATE(SkyScroll);
  PLINOR_STATE(Energy); PLINOR_STATE(EnergyMax); PLINOR_STATE(EnergyPercent);
  PLINOR_STATE(Lap); PLINOR_STATE(LapCrossings); PLINOR_STATE(Checkpoint);
  PLINOR_STATE(LapCount); PLINOR_STATE(HudLapTotal); PLINOR_STATE(CpTimes);
  PLINOR_STATE(RivalTimes); PLINOR_STATE(Gap); PLINOR_STATE(GapNegative);
  PLINOR_STATE(GapText); PLINOR_STATE(RacePosition);
  PLINOR_STATE(LapHundredths); PLINOR_STATE(LapSeconds); PLINOR_STATE(LapMinutes);
  PLINOR_STATE(RaceHundredths); PLINOR_STATE(RaceSeconds); PLINOR_STATE(RaceMinutes);
  PLINOR_STATE(CheckpointClock); PLINOR_STATE(RaceTimeText); PLINOR_STATE(LapTimes);
  PLINOR_STATE(TrackName);
  PLINOR_STATE(ShowTitle); PLINOR_STATE(ShowStart); PLINOR_STATE(ShowStartSel);
  PLINOR_STATE(ShowOptions); PLINOR_STATE(ShowOptionsSel); PLINOR_STATE(ShowExit);
  PLINOR_STATE(ShowExitSel); PLINOR_STATE(MenuPhase); PLINOR_STATE(MenuTurn);
  PLINOR_STATE(KeyLeft); PLINOR_STATE(KeyRight); PLINOR_STATE(KeyUp); PLINOR_STATE(KeyDown);
  PLINOR_STATE(KeyStrafeLeft); PLINOR_STATE(KeyStrafeRight); PLINOR_STATE(KeyPitchUp);
  PLINOR_STATE(KeyPitchDown); PLINOR_STATE(KeySelect);
  PLINOR_STATE(DigitX);
#undef PLINOR_STATE
  if (f.Dib) {
    w.AddRaw("Dib", "{\"Width\": " + std::to_string(f.Dib->Width()) +
                        ", \"Height\": " + std::to_string(f.Dib->Height()) + "}");
  } else {
    w.AddRaw("Dib", "null");
  }
  return w.Finish();
}

void WriteGameStateJson(const TForm1& form, const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary);
  out << GameStateJson(form);
  out.close();
  if (!out) throw Exception("nach " + file.string() + " kann nicht geschrieben werden");
}
