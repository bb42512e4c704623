// The five effect clips: dot, extra life, chime, ghost eaten, muncher caught.
#include <cmath>

#include "Clips.h"

namespace glumpo::soundgen {

// Played for nearly every dot, so it is short, soft-edged and over well before the next one.
void RenderDotEaten(Mix& mix) {
  Tone blip;
  blip.held = 0.045;
  blip.gain = 1.0;
  blip.timbre = {Wave::kPulse, 0.3, 3800.0};
  blip.env = {0.003, 0.03, 0.35, 0.04};
  blip.hz = Glide(620.0, 1240.0, 0.028);
  AddTone(mix, blip);

  Tone sparkle = blip;
  sparkle.gain = 0.25;
  sparkle.timbre = {Wave::kSine, 0.5, 0.0};
  sparkle.env = {0.002, 0.02, 0.0, 0.02};
  sparkle.hz = Glide(1240.0, 2480.0, 0.028);
  AddTone(mix, sparkle);
}

// Four quick steps up, a breath, then two more to a held top note with vibrato.
void RenderExtraLife(Mix& mix) {
  struct Step {
    double at, held;
    int note;
  };
  constexpr Step kLead[] = {{0.00, 0.08, 67}, {0.10, 0.08, 72}, {0.20, 0.08, 76}, {0.30, 0.24, 79},
                            {0.62, 0.08, 76}, {0.74, 0.08, 79}, {0.86, 0.62, 84}};
  for (const Step& s : kLead) {
    Tone lead;
    lead.start = s.at;
    lead.held = s.held;
    lead.gain = 0.5;
    lead.timbre = {Wave::kPulse, 0.5, 2600.0};
    lead.env = {0.006, 0.1, 0.7, 0.05};
    lead.vibrato = {6.0, 0.18, 0.15};
    lead.hz = Steady(NoteHz(s.note));
    AddTone(mix, lead);
  }
  // A softer voice a third below on the long notes makes it a fanfare rather than a scale.
  constexpr Step kHarmony[] = {{0.30, 0.24, 76}, {0.86, 0.62, 79}};
  for (const Step& s : kHarmony) {
    Tone harmony;
    harmony.start = s.at;
    harmony.held = s.held;
    harmony.gain = 0.22;
    harmony.timbre = {Wave::kPulse, 0.25, 2000.0};
    harmony.env = {0.01, 0.15, 0.6, 0.06};
    harmony.hz = Steady(NoteHz(s.note));
    AddTone(mix, harmony);
  }
  constexpr Step kBass[] = {{0.00, 0.26, 48}, {0.30, 0.50, 43}, {0.86, 0.62, 48}};
  for (const Step& s : kBass) {
    Tone bass;
    bass.start = s.at;
    bass.held = s.held;
    bass.gain = 0.55;
    bass.timbre = {Wave::kTriangle, 0.5, 1500.0};
    bass.env = {0.008, 0.2, 0.6, 0.06};
    bass.hz = Steady(NoteHz(s.note));
    AddTone(mix, bass);
  }
}

// Two struck bell tones a fifth apart; each partial dies faster the higher it is.
void RenderChime(Mix& mix) {
  struct Partial {
    double ratio, gain, decay;
  };
  constexpr Partial kPartials[] = {{1.0, 1.0, 0.12}, {2.0, 0.35, 0.07}, {3.0, 0.12, 0.04}};
  struct Strike {
    double at, held;
    int note;
  };
  constexpr Strike kStrikes[] = {{0.0, 0.11, 81}, {0.075, 0.17, 88}};
  for (const Strike& s : kStrikes) {
    const double base = NoteHz(s.note);
    for (const Partial& p : kPartials) {
      if (base * p.ratio > 0.42 * mix.rate) {
        continue;
      }
      Tone partial;
      partial.start = s.at;
      partial.held = s.held;
      partial.gain = 0.45 * p.gain;
      partial.timbre = {Wave::kSine, 0.5, 0.0};
      partial.env = {0.002, p.decay, 0.0, 0.035};
      partial.hz = Steady(base * p.ratio);
      AddTone(mix, partial);
    }
  }
}

// A pulse swooping down three times, each echo lower and quieter, with a hiss on the first.
void RenderGhostEaten(Mix& mix) {
  struct Swoop {
    double at, fromHz, gain;
  };
  constexpr Swoop kSwoops[] = {{0.0, 2400.0, 1.0}, {0.15, 2000.0, 0.55}, {0.30, 1650.0, 0.3}};
  for (const Swoop& s : kSwoops) {
    Tone zap;
    zap.start = s.at;
    zap.held = 0.13;
    zap.gain = 0.5 * s.gain;
    zap.timbre = {Wave::kPulse, 0.5, 3000.0};
    zap.env = {0.002, 0.09, 0.35, 0.02};
    zap.hz = Glide(s.fromHz, 150.0, 0.15);
    AddTone(mix, zap);

    Tone fifth = zap;
    fifth.gain = 0.2 * s.gain;
    fifth.timbre = {Wave::kPulse, 0.25, 2500.0};
    fifth.hz = Glide(s.fromHz * 1.5, 225.0, 0.15);
    AddTone(mix, fifth);
  }
  NoiseHit hiss;
  hiss.held = 0.02;
  hiss.gain = 0.35;
  hiss.env = {0.001, 0.015, 0.0, 0.01};
  hiss.seed = 104;
  AddNoise(mix, hiss, Biquad::HighPass(mix.rate, 3000.0, 0.7));
}

// A wailing fall in nine sliding steps, then two thuds and a little dust as it collapses.
void RenderMuncherCaught(Mix& mix) {
  constexpr double kFall = 1.08;
  constexpr double kStep = kFall / 9.0;
  const auto wail = [=](double t) {
    const double base = 740.0 * std::pow(110.0 / 740.0, std::min(t, kFall) / kFall);
    // Each step swings up quickly and sags down; no jumps, so no splatter between steps.
    const double u = std::fmod(t, kStep) / kStep;
    constexpr double kRise = 0.15;
    const double swing =
        u < kRise ? 0.5 - 0.5 * std::cos(kPi * u / kRise) : 1.0 - (u - kRise) / (1.0 - kRise);
    return base * std::exp2(-0.2 + 0.45 * swing);
  };
  Tone voice;
  voice.held = 1.05;
  voice.gain = 0.55;
  voice.timbre = {Wave::kTriangle, 0.5, 2500.0};
  voice.env = {0.01, 0.6, 0.55, 0.03};
  voice.hz = wail;
  AddTone(mix, voice);

  Tone edge = voice;
  edge.gain = 0.22;
  edge.timbre = {Wave::kPulse, 0.5, 1600.0};
  AddTone(mix, edge);

  for (const double at : {1.12, 1.28}) {
    Tone thud;
    thud.start = at;
    thud.held = 0.12;
    thud.gain = at < 1.2 ? 0.6 : 0.45;
    thud.timbre = {Wave::kSine, 0.5, 0.0};
    thud.env = {0.002, 0.06, 0.0, 0.02};
    thud.hz = Glide(420.0, 60.0, 0.12);
    AddTone(mix, thud);
  }
  NoiseHit dust;
  dust.start = 1.12;
  dust.held = 0.2;
  dust.gain = 0.25;
  dust.env = {0.004, 0.08, 0.0, 0.03};
  dust.seed = 105;
  AddNoise(mix, dust, Biquad::LowPass(mix.rate, 900.0, 0.7));
}

}  // namespace glumpo::soundgen
