#pragma once
// The graphics quality setting. Low: no shadows, a quarter of the particles, the picture at
// reduced resolution when the window is large; High: sun shadows, every particle, full resolution.
// The choice is kept with the other settings in the preference store ("GraphicsQuality": 0 low,
// 1 high); until the player chooses, it follows the hardware: low on a software rasteriser.
namespace engine {

enum class GraphicsQualityLevel { Low = 0, High = 1 };

class GraphicsQuality {
 public:
  static GraphicsQualityLevel current() { return current_; }
  // Reads the saved choice; without one, low when `softwareRenderer`, else high.
  static void LoadSetting(bool softwareRenderer);
  // Takes effect in the next frame and is saved.
  static void Set(GraphicsQualityLevel level);
  static void Toggle() {
    Set(current_ == GraphicsQualityLevel::Low ? GraphicsQualityLevel::High : GraphicsQualityLevel::Low);
  }

  static bool shadows() { return current_ == GraphicsQualityLevel::High; }
  // Share of each particle system's particles that are drawn.
  static float particleShare() { return current_ == GraphicsQualityLevel::High ? 1.0f : 0.25f; }
  // The scene is drawn at 1 / divisor of the drawable's width and height and stretched back, each
  // scene pixel a block of window pixels. Low: the smallest whole divisor that brings the scene to
  // at most kLowScenePixels (a 540x960 window stays sharp, 1280x720 is drawn at 640x360); high: 1.
  static int sceneDivisor(int drawableWidth, int drawableHeight);
  static constexpr double kLowScenePixels = 540.0 * 960.0;

  static constexpr const char* kPreferenceKey = "GraphicsQuality";

 private:
  inline static GraphicsQualityLevel current_ = GraphicsQualityLevel::High;
};

}  // namespace engine
