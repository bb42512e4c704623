// The two start tunes: a full arrangement for the enhanced look, a plain two-voice one for the
// classic look.
#include <cmath>

#include "Clips.h"
#include "TuneScores.h"

namespace glumpo::soundgen {
namespace {

Tone Kick(double start) {
  Tone kick;
  kick.start = start;
  kick.held = 0.18;
  kick.gain = 0.38;
  kick.timbre = {Wave::kSine, 0.5, 0.0};
  kick.env = {0.002, 0.09, 0.0, 0.02};
  kick.hz = [](double t) { return 48.0 + 110.0 * std::exp(-t / 0.03); };
  return kick;
}

}  // namespace

void RenderEnhancedStart(Mix& mix) {
  using namespace scores::enhanced;
  const double beat = 60.0 / kBeatsPerMinute;
  const auto at = [&](double b) { return kLeadIn + b * beat; };
  const int last = static_cast<int>(std::size(kMelody)) - 1;

  // Lead: a soft pulse doubled by a triangle an octave down, with a short slapback for room.
  Mix lead(mix.rate, static_cast<int>(mix.samples.size()));
  for (int i = 0; i <= last; ++i) {
    const scores::Note& n = kMelody[i];
    Tone top;
    top.start = at(n.beat);
    top.held = n.beats * beat * (i == last ? 1.0 : 0.85);
    top.gain = 0.4;
    top.timbre = {Wave::kPulse, 0.3, 3200.0};
    top.env = {0.006, 0.12, 0.65, 0.04};
    top.vibrato = {5.5, i == last ? 0.25 : 0.12, 0.12};
    top.hz = Steady(NoteHz(n.pitch));
    AddTone(lead, top);

    Tone body = top;
    body.gain = 0.2;
    body.timbre = {Wave::kTriangle, 0.5, 2500.0};
    body.hz = Steady(NoteHz(n.pitch - 12));
    AddTone(lead, body);
  }
  AddDelayed(mix, lead, 0.0, 1.0);
  AddDelayed(mix, lead, 0.09, 0.22);

  // Harmony: the chords broken into sixteenths, quiet and darker than the lead.
  for (int c = 0; c < static_cast<int>(kChords.size()); ++c) {
    for (int s = 0; s < static_cast<int>(std::size(kArpeggioOrder)); ++s) {
      Tone arp;
      arp.start = at(2.0 * c + 0.25 * s);
      arp.held = 0.25 * beat * 0.6;
      arp.gain = 0.11;
      arp.timbre = {Wave::kPulse, 0.5, 2000.0};
      arp.env = {0.003, 0.05, 0.3, 0.02};
      arp.hz = Steady(NoteHz(kChords[c][kArpeggioOrder[s]]));
      AddTone(mix, arp);
    }
  }
  for (const int pitch : kFinalChord) {
    Tone pad;
    pad.start = at(kFinalBeat);
    pad.held = 0.8 * beat;
    pad.gain = 0.1;
    pad.timbre = {Wave::kPulse, 0.5, 1800.0};
    pad.env = {0.01, 0.3, 0.5, 0.05};
    pad.hz = Steady(NoteHz(pitch));
    AddTone(mix, pad);
  }

  // Bass: root and octave in eighths, a triangle with a little pulse for edge.
  const auto addBass = [&](double startBeat, double heldBeats, int pitch) {
    Tone bass;
    bass.start = at(startBeat);
    bass.held = heldBeats * beat;
    bass.gain = 0.4;
    bass.timbre = {Wave::kTriangle, 0.5, 1500.0};
    bass.env = {0.004, 0.12, 0.6, 0.02};
    bass.hz = Steady(NoteHz(pitch));
    AddTone(mix, bass);
    Tone edge = bass;
    edge.gain = 0.08;
    edge.timbre = {Wave::kPulse, 0.5, 900.0};
    AddTone(mix, edge);
  };
  for (int c = 0; c < static_cast<int>(std::size(kBassRoots)); ++c) {
    for (int e = 0; e < 4; ++e) {
      addBass(2.0 * c + 0.5 * e, 0.35, kBassRoots[c] + (e % 2 == 1 ? 12 : 0));
    }
  }
  addBass(kFinalBeat, 1.0, kFinalBass);
  addBass(kFinalBeat, 1.0, kFinalBass + 12);

  // Soft drums: kick on the strong beats, snare on the others, a closed hat on the off-beats,
  // a crash on the landing.
  std::uint32_t seed = 106;
  for (int b = 0; b < 8; ++b) {
    if (b % 2 == 0) {
      AddTone(mix, Kick(at(b)));
    } else {
      NoiseHit snare;
      snare.start = at(b);
      snare.held = 0.06;
      snare.gain = 0.2;
      snare.env = {0.001, 0.05, 0.0, 0.02};
      snare.seed = ++seed;
      AddNoise(mix, snare, Biquad::BandPass(mix.rate, 1800.0, 0.8));
      Tone body;
      body.start = at(b);
      body.held = 0.04;
      body.gain = 0.1;
      body.timbre = {Wave::kSine, 0.5, 0.0};
      body.env = {0.001, 0.04, 0.0, 0.015};
      body.hz = Glide(220.0, 170.0, 0.04);
      AddTone(mix, body);
    }
    NoiseHit hat;
    hat.start = at(b + 0.5);
    hat.held = 0.02;
    hat.gain = 0.09;
    hat.env = {0.001, 0.015, 0.0, 0.01};
    hat.seed = ++seed;
    AddNoise(mix, hat, Biquad::HighPass(mix.rate, 6000.0, 0.7));
  }
  AddTone(mix, Kick(at(kFinalBeat)));
  NoiseHit crash;
  crash.start = at(kFinalBeat);
  crash.held = 0.35;
  crash.gain = 0.1;
  crash.env = {0.002, 0.2, 0.0, 0.06};
  crash.seed = ++seed;
  AddNoise(mix, crash, Biquad::HighPass(mix.rate, 4000.0, 0.7));
}

void RenderClassicStart(Mix& mix) {
  using namespace scores::classic;
  const double beat = 60.0 / kBeatsPerMinute;
  const auto at = [&](double b) { return kLeadIn + b * beat; };
  const int last = static_cast<int>(std::size(kMelody)) - 1;

  for (int i = 0; i <= last; ++i) {
    const scores::Note& n = kMelody[i];
    Tone lead;
    lead.start = at(n.beat);
    lead.held = n.beats * beat * (i == last ? 1.0 : 0.8);
    lead.gain = 0.45;
    lead.timbre = {Wave::kPulse, 0.25, 4000.0};
    lead.env = {0.004, 0.08, 0.6, 0.025};
    lead.vibrato = {6.0, i == last ? 0.2 : 0.0, 0.2};
    lead.hz = Steady(NoteHz(n.pitch));
    AddTone(mix, lead);
  }
  for (const scores::Note& n : kBass) {
    Tone bass;
    bass.start = at(n.beat);
    bass.held = n.beats * beat * 0.85;
    bass.gain = 0.6;
    bass.timbre = {Wave::kTriangle, 0.5, 3000.0};
    bass.env = {0.003, 0.15, 0.8, 0.02};
    bass.hz = Steady(NoteHz(n.pitch));
    AddTone(mix, bass);
  }
}

}  // namespace glumpo::soundgen
