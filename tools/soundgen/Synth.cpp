// Band-limited oscillators, envelopes, noise and filters for the clip synthesiser.
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace glumpo::soundgen {
namespace {

// Harmonics stop short of Nyquist and, whatever the brightness, past a few times the roll-off.
constexpr double kNyquistMargin = 0.45;
constexpr double kRolloffReach = 4.0;
// Above this share of the limit a harmonic fades out smoothly, so that sweeping tones gain and
// lose harmonics without steps.
constexpr double kTaperFrom = 0.7;

double HarmonicWeight(double harmonicHz, double rolloffHz, double limitHz) {
  const double r = harmonicHz / rolloffHz;
  const double slope = 1.0 / std::sqrt(1.0 + r * r * r * r);
  const double x = harmonicHz / limitHz;
  if (x >= 1.0) {
    return 0.0;
  }
  const double taper =
      x <= kTaperFrom ? 1.0 : 0.5 + 0.5 * std::cos(kPi * (x - kTaperFrom) / (1.0 - kTaperFrom));
  return slope * taper;
}

double Oscillate(const Timbre& timbre, double phase, double hz, int rate) {
  const double angle = 2.0 * kPi * phase;
  if (timbre.wave == Wave::kSine || hz <= 0.0) {
    return std::sin(angle);
  }
  const double limit = std::min(kNyquistMargin * rate, kRolloffReach * timbre.rolloffHz);
  const int kMax = static_cast<int>(limit / hz);
  double sum = 0.0;
  if (timbre.wave == Wave::kTriangle) {
    // sin(k x) by recurrence; odd harmonics at 8 / (pi k)^2 with alternating sign.
    const double c = 2.0 * std::cos(angle);
    double sPrev = 0.0;
    double s = std::sin(angle);
    for (int k = 1; k <= kMax; ++k) {
      if (k % 2 == 1) {
        const double sign = (k % 4 == 1) ? 1.0 : -1.0;
        sum +=
            sign * 8.0 / (kPi * kPi * k * k) * HarmonicWeight(k * hz, timbre.rolloffHz, limit) * s;
      }
      const double next = c * s - sPrev;
      sPrev = s;
      s = next;
    }
    return sum;
  }
  // Pulse of the given duty, centred on duty / 2: harmonic k is 4 / (pi k) sin(pi k duty).
  const double y = angle - kPi * timbre.duty;
  const double c = 2.0 * std::cos(y);
  double cPrev = 1.0;
  double ck = std::cos(y);
  for (int k = 1; k <= kMax; ++k) {
    const double amplitude = 4.0 / (kPi * k) * std::sin(kPi * k * timbre.duty);
    sum += amplitude * HarmonicWeight(k * hz, timbre.rolloffHz, limit) * ck;
    const double next = c * ck - cPrev;
    cPrev = ck;
    ck = next;
  }
  return sum;
}

double SustainedLevel(const Adsr& env, double t) {
  if (t <= 0.0) {
    return 0.0;
  }
  if (t < env.attack) {
    return 0.5 - 0.5 * std::cos(kPi * t / env.attack);
  }
  return env.sustain + (1.0 - env.sustain) * std::exp(-(t - env.attack) / env.decay);
}

double VibratoFactor(const Vibrato& vibrato, double t) {
  if (vibrato.semitones == 0.0 || t <= vibrato.delay) {
    return 1.0;
  }
  const double u = t - vibrato.delay;
  const double depth = vibrato.semitones * std::min(1.0, u / 0.2);
  return std::exp2(depth / 12.0 * std::sin(2.0 * kPi * vibrato.hz * u));
}

}  // namespace

double NoteHz(double note) {
  return 440.0 * std::exp2((note - 69.0) / 12.0);
}

double EnvelopeLevel(const Adsr& env, double t, double heldFor) {
  if (t < heldFor) {
    return SustainedLevel(env, t);
  }
  const double u = t - heldFor;
  const double span = kReleaseSpans * env.release;
  if (u >= span) {
    return 0.0;
  }
  return SustainedLevel(env, heldFor) * std::exp(-u / env.release) * (1.0 - u / span);
}

double ToneLength(const Tone& tone) {
  return tone.held + kReleaseSpans * tone.env.release;
}

void AddTone(Mix& mix, const Tone& tone) {
  const int size = static_cast<int>(mix.samples.size());
  const int first = std::max(0, static_cast<int>(std::ceil(tone.start * mix.rate)));
  const int last =
      std::min(size, static_cast<int>(std::ceil((tone.start + ToneLength(tone)) * mix.rate)));
  double phase = 0.0;
  for (int i = first; i < last; ++i) {
    const double t = static_cast<double>(i) / mix.rate - tone.start;
    const double hz = tone.hz(t) * VibratoFactor(tone.vibrato, t);
    const double level = EnvelopeLevel(tone.env, t, tone.held);
    mix.samples[i] += tone.gain * level * Oscillate(tone.timbre, phase, hz, mix.rate);
    phase += hz / mix.rate;
    phase -= std::floor(phase);
  }
}

std::function<double(double)> Steady(double hz) {
  return [hz](double) { return hz; };
}

std::function<double(double)> Glide(double fromHz, double toHz, double seconds) {
  return
      [=](double t) { return fromHz * std::pow(toHz / fromHz, std::clamp(t / seconds, 0.0, 1.0)); };
}

double Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<double>(state_) / 2147483648.0 - 1.0;
}

Biquad Biquad::LowPass(double rate, double hz, double q) {
  const double w = 2.0 * kPi * hz / rate;
  const double alpha = std::sin(w) / (2.0 * q);
  const double a0 = 1.0 + alpha;
  Biquad f;
  f.b0_ = (1.0 - std::cos(w)) / 2.0 / a0;
  f.b1_ = (1.0 - std::cos(w)) / a0;
  f.b2_ = f.b0_;
  f.a1_ = -2.0 * std::cos(w) / a0;
  f.a2_ = (1.0 - alpha) / a0;
  return f;
}

Biquad Biquad::HighPass(double rate, double hz, double q) {
  const double w = 2.0 * kPi * hz / rate;
  const double alpha = std::sin(w) / (2.0 * q);
  const double a0 = 1.0 + alpha;
  Biquad f;
  f.b0_ = (1.0 + std::cos(w)) / 2.0 / a0;
  f.b1_ = -(1.0 + std::cos(w)) / a0;
  f.b2_ = f.b0_;
  f.a1_ = -2.0 * std::cos(w) / a0;
  f.a2_ = (1.0 - alpha) / a0;
  return f;
}

Biquad Biquad::BandPass(double rate, double hz, double q) {
  const double w = 2.0 * kPi * hz / rate;
  const double alpha = std::sin(w) / (2.0 * q);
  const double a0 = 1.0 + alpha;
  Biquad f;
  f.b0_ = alpha / a0;
  f.b1_ = 0.0;
  f.b2_ = -alpha / a0;
  f.a1_ = -2.0 * std::cos(w) / a0;
  f.a2_ = (1.0 - alpha) / a0;
  return f;
}

double Biquad::Process(double x) {
  const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

void AddNoise(Mix& mix, const NoiseHit& hit, Biquad filter) {
  const int size = static_cast<int>(mix.samples.size());
  const double length = hit.held + kReleaseSpans * hit.env.release;
  const int first = std::max(0, static_cast<int>(std::ceil(hit.start * mix.rate)));
  const int last = std::min(size, static_cast<int>(std::ceil((hit.start + length) * mix.rate)));
  Noise noise(hit.seed);
  for (int i = first; i < last; ++i) {
    const double t = static_cast<double>(i) / mix.rate - hit.start;
    mix.samples[i] += hit.gain * EnvelopeLevel(hit.env, t, hit.held) * filter.Process(noise.Next());
  }
}

void AddDelayed(Mix& mix, const Mix& other, double seconds, double gain) {
  const int offset = static_cast<int>(std::lround(seconds * mix.rate));
  const int size = static_cast<int>(mix.samples.size());
  for (int i = 0; i + offset < size && i < static_cast<int>(other.samples.size()); ++i) {
    mix.samples[i + offset] += gain * other.samples[i];
  }
}

void Finish(Mix& mix, double peak, double fadeSeconds) {
  const int size = static_cast<int>(mix.samples.size());
  const int fade = std::min(size / 2, static_cast<int>(std::lround(fadeSeconds * mix.rate)));
  for (int i = 0; i < fade; ++i) {
    // The outermost sample of each end becomes exactly zero.
    const double w = 0.5 - 0.5 * std::cos(kPi * i / fade);
    mix.samples[i] *= w;
    mix.samples[size - 1 - i] *= w;
  }
  double loudest = 0.0;
  for (const double s : mix.samples) {
    loudest = std::max(loudest, std::abs(s));
  }
  if (loudest > 0.0) {
    for (double& s : mix.samples) {
      s *= peak / loudest;
    }
  }
}

}  // namespace glumpo::soundgen
