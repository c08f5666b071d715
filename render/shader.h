// The renderer's four GLSL programs. Every draw goes through one of them, with vertex attribute
// 0 the position and 1 the texture coordinate. Each program's source comes in two variants, one
// for drivers with GLSL 1.50 and one for GLSL 1.20, picked from the driver at compile time.
#pragma once

#include <GL/glew.h>

#include <string>

// The leading decimal number of a shading-language version string ("4.50 Mesa 22" is 4.5,
// "1.20" is 1.2); 0 when the text does not start with a number.
float parseGlslVersion(const char* text);
// The current context's shading-language version, as parseGlslVersion reads it.
float currentGlslVersion();

// Compiles one stage; the shader name, or -1 when it does not compile (or the source is empty).
GLint compileShader(const std::string& source, GLenum kind);

class ShaderProgram {
public:
    ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    // Deletes the GL program; the context it was built in must still be current.
    virtual ~ShaderProgram();

    // Source texts for a driver of the given GLSL version: the 1.50 variant from 1.5 up, the
    // 1.20 variant from 1.2 up, empty below.
    virtual std::string vertexSource(float glslVersion) const = 0;
    virtual std::string fragmentSource(float glslVersion) const = 0;
    // Looks up the uniform locations after a link.
    virtual void bindUniforms() = 0;

    GLint compileVertexShader() const;
    GLint compileFragmentShader() const;

    // Compiles both stages, links them with in_Position at 0 and in_UV at 1, and looks up the
    // uniforms. A program that fails keeps its name (it then draws nothing useful) and the
    // failure goes to the log; returns whether it linked.
    bool build();
    void destroy();

    GLint program = 0;
    bool inUse = false;
};

// Textured quad or mesh with a transform, a texture-coordinate transform and a colour.
class DefaultShaderProgram final : public ShaderProgram {
public:
    std::string vertexSource(float glslVersion) const override;
    std::string fragmentSource(float glslVersion) const override;
    void bindUniforms() override;

    // Column-major 4 by 4 matrix.
    void setTransform(const float matrix[16]) const;
    void setUVTransform(float scaleU, float scaleV, float offsetU, float offsetV) const;
    void setColor(float r, float g, float b, float a) const;

    GLint transform = -1;    // "uniform_Transform"
    GLint color = -1;        // "uniform_Color"
    GLint uvTransform = -1;  // "uniform_UVTransform"
};

// A 21-tap Gaussian along one direction. Built with the others, but the glow blurs through its
// chain of shrinking targets instead.
class BlurShaderProgram final : public ShaderProgram {
public:
    std::string vertexSource(float glslVersion) const override;
    std::string fragmentSource(float glslVersion) const override;
    void bindUniforms() override;

    GLint blurDirection = -1;  // "uniform_BlurDirection"
};

// Scales a texture's colour for additive blending, alpha forced to 1.
class AdditiveShaderProgram final : public ShaderProgram {
public:
    std::string vertexSource(float glslVersion) const override;
    std::string fragmentSource(float glslVersion) const override;
    void bindUniforms() override;

    GLint intensity = -1;  // "uniform_Intensity"
};

// Keeps the pixels whose brightness (length of RGB over the square root of 3) reaches the
// threshold and turns the rest black.
class ThresholdShaderProgram final : public ShaderProgram {
public:
    std::string vertexSource(float glslVersion) const override;
    std::string fragmentSource(float glslVersion) const override;
    void bindUniforms() override;

    GLint threshold = -1;  // "uniform_Threshold"
};
