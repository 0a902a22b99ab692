/*
 * Holds the textures the world is drawn into and runs full-screen passes from them to a target
 * framebuffer. BeginWorld binds the world's framebuffer, the caller draws, then Finish computes
 * occlusion at half size, combines the effects in one composite program and, if the sizes differ,
 * stretches the result. Programs are built once in the constructor, while the textures follow the
 * world's size. Finish depends on the size and contents left by BeginWorld and the drawing after
 * it.
 */
#include "platform/render/post_effects.h"

#include <string>

namespace tdk::render {

namespace {

// One oversized triangle covers the screen without a vertex buffer. Vertices 0, 1 and 2 give p =
// (0,0), (2,0), (0,2), so clip corners (-1,-1), (3,-1), (-1,3); inside the screen vUv runs from 0
// to 1.
constexpr const char* kFullScreen = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Occlusion at half size: neighbours on a spiral that lie nearer the camera, within reach,
// darken the pixel.
constexpr const char* kOcclusion = R"(
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uDepth;
uniform float uNear;
uniform float uFar;
uniform float uFocal;
uniform vec2 uTexel;
float Linear(float d) {
  float z = d * 2.0 - 1.0;
  return 2.0 * uNear * uFar / (uFar + uNear - z * (uFar - uNear));
}
void main() {
  float centre = Linear(textureLod(uDepth, vUv, 0.0).r);
  if (centre > uFar * 0.9) { fragColor = vec4(1.0); return; }
  float radius = 0.9;
  float pixels = clamp(radius * uFocal / centre, 2.0, 40.0);
  float occluded = 0.0;
  const int kTaps = 6;
  for (int i = 0; i < kTaps; ++i) {
    float t = (float(i) + 0.5) / float(kTaps);
    float a = float(i) * 2.3999632;
    vec2 offset = vec2(cos(a), sin(a)) * pixels * sqrt(t) * uTexel;
    float s = Linear(textureLod(uDepth, vUv + offset, 0.0).r);
    float diff = centre - s;
    occluded += step(0.06, diff) * (1.0 - smoothstep(radius, radius * 3.0, diff));
  }
  fragColor = vec4(vec3(1.0 - occluded / float(kTaps)), 1.0);
}
)";

// One pass for whichever effects are on, each built in only when it is: the software
// renderer runs both sides of a branch, so a switched-off effect would still cost its reads.
constexpr const char* kComposite = R"(
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uColor;
uniform sampler2D uDepth;
uniform sampler2D uAo;
uniform mat4 uInvViewProj;
uniform mat4 uPrevViewProj;
uniform float uOcclusion;
uniform float uBlur;
uniform float uVignette;
uniform float uAspect;
uniform vec2 uSize;
void main() {
  // Explicit level-0 reads: the software renderer has no cheap derivatives inside a loop.
  vec3 c = textureLod(uColor, vUv, 0.0).rgb;
#ifdef BLUR
  // Where this pixel's point was on the last frame's screen.
  float d = textureLod(uDepth, vUv, 0.0).r;
  vec4 world = uInvViewProj * vec4(vUv * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);
  vec4 before = uPrevViewProj * (world / world.w);
  vec2 motion = (vUv - (before.xy / before.w * 0.5 + 0.5)) * uBlur;
  float len = length(motion);
  if (len > 0.04) motion *= 0.04 / len;
  // Under half a pixel of motion the one sample is the same picture.
  if (length(motion * uSize) > 0.5) {
    const int kTaps = 6;
    c = vec3(0.0);
    for (int i = 0; i < kTaps; ++i)
      c += textureLod(uColor, vUv - motion * (float(i) / float(kTaps - 1) - 0.5), 0.0).rgb;
    c /= float(kTaps);
  }
#endif
#ifdef OCCLUSION
  // Occlusion changes slowly across the screen: the blurred colour takes this pixel's.
  c *= mix(1.0, textureLod(uAo, vUv, 0.0).r, uOcclusion);
#endif
#ifdef VIGNETTE
  vec2 centred = (vUv - 0.5) * vec2(uAspect, 1.0);
  float r = length(centred) / length(vec2(uAspect, 1.0) * 0.5);
  c *= 1.0 - uVignette * 0.75 * smoothstep(0.45, 1.05, r);
#endif
  fragColor = vec4(c, 1.0);
}
)";

// The world drawn smaller than the screen, stretched over it.
constexpr const char* kStretch = R"(
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uColor;
void main() { fragColor = vec4(textureLod(uColor, vUv, 0.0).rgb, 1.0); }
)";

// The composite's program for a set of effects, one bit each.
constexpr int kOcclusionBit = 1, kBlurBit = 2, kVignetteBit = 4;

// The defines have to stand ahead of kComposite for its #ifdef blocks to see them. A set of 5
// gives OCCLUSION and VIGNETTE and leaves the blur out.
std::string CompositeSource(int effects) {
  std::string source;
  if ((effects & kOcclusionBit) != 0) source += "#define OCCLUSION\n";
  if ((effects & kBlurBit) != 0) source += "#define BLUR\n";
  if ((effects & kVignetteBit) != 0) source += "#define VIGNETTE\n";
  return source + kComposite;
}

}  // namespace

PostEffects::PostEffects()
    : occlusion_(std::make_unique<Shader>(kFullScreen, kOcclusion)),
      stretch_(std::make_unique<Shader>(kFullScreen, kStretch)) {
  // Messages from the passes are joined in one string, and Ok tests whether it is empty.
  if (!occlusion_->Ok()) error_ = "occlusion pass: " + occlusion_->Error();
  if (!stretch_->Ok()) error_ += "stretch pass: " + stretch_->Error();
  // A bound sampler overrides a texture's own filter. The colour textures are set to nearest, so
  // the stretch needs this to read them smoothly.
  glGenSamplers(1, &linear_);
  glSamplerParameteri(linear_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(linear_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(linear_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(linear_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Every set of effects is compiled here, so switching one on later does not stall a frame. Entry
  // 0 stays null and must not be dereferenced.
  for (int effects = 1; effects < kCombinations; ++effects) {
    composites_[effects] = std::make_unique<Shader>(kFullScreen, CompositeSource(effects));
    if (!composites_[effects]->Ok()) error_ += "composite pass: " + composites_[effects]->Error();
  }
  // A core profile draws nothing without a bound vertex array, even when the shader reads no
  // attributes.
  glGenVertexArrays(1, &quad_);
}

PostEffects::~PostEffects() {
  ReleaseTargets();
  if (quad_ != 0) glDeleteVertexArrays(1, &quad_);
  if (linear_ != 0) glDeleteSamplers(1, &linear_);
}

// Deleting name 0 is ignored by GL, so this also works before the first Resize. The names are
// zeroed so a later call cannot delete objects that have since been given the same numbers.
void PostEffects::ReleaseTargets() {
  const GLuint textures[] = {colour_, depth_, ao_, final_};
  glDeleteTextures(4, textures);
  const GLuint fbos[] = {sceneFbo_, aoFbo_, finalFbo_};
  glDeleteFramebuffers(3, fbos);
  sceneFbo_ = colour_ = depth_ = aoFbo_ = ao_ = finalFbo_ = final_ = 0;
}

void PostEffects::Resize(int width, int height) {
  ReleaseTargets();
  width_ = width;
  height_ = height;
  // Read at its own pixels: nearest is exact, and far cheaper on a software renderer.
  colour_ = MakeTexture(GL_RGBA8, width, height, GL_RGBA, GL_UNSIGNED_BYTE, GL_NEAREST);
  // Depth is a texture and not a renderbuffer because the occlusion and blur passes read it.
  depth_ = MakeTexture(GL_DEPTH_COMPONENT24, width, height, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                       GL_NEAREST);
  glGenFramebuffers(1, &sceneFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  // At least one texel each way, so a world one pixel wide still gets a valid target. Linear
  // filtering smooths the half-size result when the composite reads it at full size.
  ao_ = MakeTexture(GL_R8, std::max(1, width / 2), std::max(1, height / 2), GL_RED,
                    GL_UNSIGNED_BYTE, GL_LINEAR);
  glGenFramebuffers(1, &aoFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, aoFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, ao_, 0);
  // Used when effects are on and the target has another size: a pass cannot read the texture it is
  // writing, so the composite needs a place of its own before the stretch.
  final_ = MakeTexture(GL_RGBA8, width, height, GL_RGBA, GL_UNSIGNED_BYTE, GL_NEAREST);
  glGenFramebuffers(1, &finalFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, finalFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, final_, 0);
}

void PostEffects::BeginWorld(int width, int height) {
  // The stored size starts at 0 × 0, so the first real call creates the targets, and later calls
  // with the same size reuse them. Resize leaves another framebuffer bound, which is why the
  // scene's is bound after it.
  if (width != width_ || height != height_) Resize(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glViewport(0, 0, width, height);
}

// Takes one of three routes: a bare stretch when nothing is on and the sizes differ, the composite
// straight into `target` when they agree, or the composite into final_ followed by a stretch.
void PostEffects::Finish(GLuint target, int targetWidth, int targetHeight,
                         const PostSettings& settings, const PostCamera& camera) {
  const bool stretched = targetWidth != width_ || targetHeight != height_;
  // Linear filtering over the whole target: one texture read a pixel, the cheapest way up.
  auto stretch = [&](GLuint from) {
    // A scissor box left from other drawing would cut the stretched picture.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, targetWidth, targetHeight);
    glBindVertexArray(quad_);
    stretch_->Use();
    stretch_->Set("uColor", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, from);
    glBindSampler(0, linear_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Left bound, the sampler would go on overriding the filter of whatever is next read on unit
    // 0.
    glBindSampler(0, 0);
    glDepthMask(GL_TRUE);
  };
  // Each strength above zero sets its bit, and the sum is the index into composites_: occlusion
  // 0.5 with vignette 0.3 gives 1 + 4 = 5.
  const int effects = (settings.ambientOcclusion > 0.f ? kOcclusionBit : 0) |
                      (settings.motionBlur > 0.f ? kBlurBit : 0) |
                      (settings.vignette > 0.f ? kVignetteBit : 0);
  if (effects == 0 && stretched) {
    stretch(colour_);
    glViewport(0, 0, targetWidth, targetHeight);
    return;
  }
  // The triangle lies at a fixed depth, so a depth test against the target's contents could reject
  // it.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glBindVertexArray(quad_);
  // Depth stays on unit 1 for both the occlusion pass and the composite.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, depth_);
  // uFocal scales the search to distance. A world 720 high with a 60 degree view gives about 312,
  // so a point 10 away gets a spiral radius of 0.9 × 312 / 10 = 28 steps of uTexel, within the
  // shader's limits of 2 and 40.
  if (settings.ambientOcclusion > 0.f) {
    glBindFramebuffer(GL_FRAMEBUFFER, aoFbo_);
    // Has to agree with the size Resize gave ao_, or the pass would cover only part of it.
    glViewport(0, 0, std::max(1, width_ / 2), std::max(1, height_ / 2));
    occlusion_->Use();
    occlusion_->Set("uDepth", 1);
    occlusion_->Set("uNear", camera.nearPlane);
    occlusion_->Set("uFar", camera.farPlane);
    // Pixels per metre at one metre's distance, at the half size.
    occlusion_->Set("uFocal", 0.5f * static_cast<float>(height_) * 0.5f /
                                  std::tan(camera.fovY * 0.00872664626f));
    occlusion_->Set("uTexel", 1.f / static_cast<float>(width_), 1.f / static_cast<float>(height_));
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  // With nothing on, the vignette's program at no strength is a plain copy.
  Shader& composite = *composites_[effects != 0 ? effects : kVignetteBit];
  // The composite runs at the world's size on either route, and its size-dependent uniforms below
  // use width_ and height_, not the target's.
  glBindFramebuffer(GL_FRAMEBUFFER, stretched ? finalFbo_ : target);
  glViewport(0, 0, width_, height_);
  composite.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, colour_);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, ao_);
  // Unit 0 is made active again so that later binds do not land on the occlusion unit.
  glActiveTexture(GL_TEXTURE0);
  composite.Set("uColor", 0);
  composite.Set("uDepth", 1);
  composite.Set("uAo", 2);
  // Together the two matrices give the blur its direction: the inverse takes a pixel and its depth
  // to a world point, and the previous matrix finds where that point was. A point now at 0.5 that
  // was at 0.4, with strength 0.5, moves 0.05 and is cut to 0.04 of the screen.
  composite.Set("uInvViewProj", camera.viewProjection.Inverse());
  composite.Set("uPrevViewProj", camera.previousViewProjection);
  composite.Set("uOcclusion", settings.ambientOcclusion);
  composite.Set("uBlur", settings.motionBlur);
  composite.Set("uVignette", settings.vignette);
  composite.Set("uAspect", static_cast<float>(width_) / static_cast<float>(height_));
  composite.Set("uSize", static_cast<float>(width_), static_cast<float>(height_));
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  if (stretched) stretch(final_);
  // Both ways out leave `target` bound with a viewport over all of it, ready for whatever is drawn
  // on top.
  glViewport(0, 0, targetWidth, targetHeight);
}

}  // namespace tdk::render
