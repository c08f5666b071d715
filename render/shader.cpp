/*
 * Turns GLSL texts kept as tables of lines into linked GL programs and sets their uniforms.
 * build() reads the driver's GLSL version, asks the subclass for its two source texts, compiles
 * and links them, then calls bindUniforms so that the locations belong to the program just built.
 * The blur fragment is stored in both GLSL forms; the other texts are stored as 1.50 and rewritten
 * line by line for 1.20. An empty text stands for a version without a variant and becomes -1 in
 * compileShader and a failed build. The GL calls need a current context.
 */
#include "render/shader.h"

#include <cstdlib>
#include <span>
#include <string_view>

#include "runtime/log.h"

namespace {

using Lines = std::span<const std::string_view>;

// Every line gets its line feed here, because the table entries carry none and a #version
// directive must stand on a line of its own.
std::string joinLines(Lines lines) {
    std::string text;
    for (std::string_view line : lines) {
        text.append(line);
        text.push_back('\n');
    }
    return text;
}

// Continues behind each replacement, so text just inserted is not searched again. `from` must not
// be empty: an empty pattern matches at every position and the loop would not end.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

// The GLSL 1.20 form of a 1.50 text: attributes and varyings instead of in/out, the fixed
// fragment output, and texture2D.
std::string toGlsl120(Lines lines) {
    // The comparisons are exact, padding included, so a declaration is converted only when its
    // table line is spelled just like the string tested here. A new in or out variable needs a
    // branch of its own.
    std::string text;
    for (std::string_view line : lines) {
        std::string out(line);
        if (out == "#version 150 core") {
            out = "#version 120";
        } else if (out == "in           vec2        in_Position;") {
            out = "attribute    vec2        in_Position;";
        } else if (out == "in           vec2        in_UV;") {
            out = "attribute    vec2        in_UV;";
        } else if (out == "out          vec2        pass_UV;" ||
                   out == "in           vec2        pass_UV;") {
            out = "varying      vec2        pass_UV;";
        } else if (out == "out          vec4        out_Color;") {
            // The output declaration is dropped because GLSL 1.20 writes to the built-in
            // gl_FragColor, which must not be declared.
            continue;
        }
        // The opening bracket keeps names such as textureColor untouched: "texture(
        // uniform_Texture, pass_UV )" becomes "texture2D( uniform_Texture, pass_UV )".
        replaceAll(out, "texture(", "texture2D(");
        replaceAll(out, "out_Color =", "gl_FragColor =");
        text.append(out);
        text.push_back('\n');
    }
    return text;
}

std::string variant(float glslVersion, Lines lines) {
    // Tested from the highest version down. A 4.5 driver gets the table as written, 1.3 and 1.4
    // get the 1.20 form, and 1.1 or an unreadable version (0) gets an empty text.
    if (glslVersion >= 1.5f) return joinLines(lines);
    if (glslVersion >= 1.2f) return toGlsl120(lines);
    return {};
}

// uniform_UVTransform holds the scale in xy and the offset in zw: with scale 0.25 and offset 0.5,
// a coordinate of 1 becomes 0.75.
constexpr std::string_view kDefaultVertex[] = {
    "#version 150 core",
    "uniform      mat4        uniform_Transform;",
    "uniform      vec4        uniform_UVTransform;",
    "in           vec2        in_Position;",
    "in           vec2        in_UV;",
    "out          vec2        pass_UV;",
    "void main( void )",
    "{",
    "    gl_Position  = uniform_Transform * vec4( in_Position, 0, 1 );",
    "    pass_UV      = in_UV * uniform_UVTransform.xy + uniform_UVTransform.zw;",
    "}",
};

constexpr std::string_view kDefaultFragment[] = {
    "#version 150 core",
    "uniform      sampler2D   uniform_Texture;",
    "uniform      vec4        uniform_Color;",
    "in           vec2        pass_UV;",
    "out          vec4        out_Color;",
    "void main( void )",
    "{",
    "     vec4 textureColor = texture( uniform_Texture, pass_UV );",
    "     out_Color = textureColor * uniform_Color;",
    "}",
};

// Shared by the blur, additive and threshold programs. Positions go to clip space unchanged, so a
// quad has to span -1 to 1 to cover the whole target.
constexpr std::string_view kPostProcessVertex[] = {
    "#version 150 core",
    "in           vec2        in_Position;",
    "in           vec2        in_UV;",
    "out          vec2        pass_UV;",
    "void main( void )",
    "{",
    "    gl_Position  = vec4( in_Position, 0, 1 );",
    "    pass_UV      = in_UV;",
    "}",
};

constexpr std::string_view kAdditiveFragment[] = {
    "#version 150 core",
    "uniform      sampler2D   uniform_Texture;",
    "uniform      float       uniform_Intensity;",
    "in           vec2        pass_UV;",
    "out          vec4        out_Color;",
    "void main( void )",
    "{",
    "     vec4 textureColor = texture( uniform_Texture, pass_UV );",
    "     textureColor.rgb *= uniform_Intensity;",
    "     textureColor.a = 1;",
    "     out_Color = textureColor;",
    "}",
};

// The division by sqrt(3) maps white to 1; pure red gives about 0.58. The test is a strict
// less-than, so a pixel exactly at the threshold is kept. The two adjacent literals in the if
// statement have no comma between them and form one source line.
constexpr std::string_view kThresholdFragment[] = {
    "#version 150 core",
    "uniform      sampler2D   uniform_Texture;",
    "uniform      float       uniform_Threshold;",
    "in           vec2        pass_UV;",
    "out          vec4        out_Color;",
    "void main( void )",
    "{",
    "     vec4 textureColor = texture( uniform_Texture, pass_UV );",
    "     if( length( textureColor.rgb ) / sqrt( 3.0f ) < uniform_Threshold ) textureColor.rgb = "
    "vec3( 0, 0, 0 );",
    "     textureColor.a = 1;",
    "     out_Color = textureColor;",
    "}",
};

// With size 10 the loop takes 21 samples and the deviation o is 5, so the outermost samples weigh
// e to the power -2, about 0.14 of the centre. Dividing by the summed weights keeps the overall
// brightness, since the cut-off tails would otherwise darken the result. uniform_BlurDirection is
// the step between two samples in texture coordinates.
constexpr std::string_view kBlurFragment150[] = {
    "        #version 150 core",
    "        uniform sampler2D uniform_Texture;",
    "        uniform vec2 uniform_BlurDirection;",
    "        in vec2 pass_UV;",
    "        out vec4 out_Color;",
    "        void main( void )",
    "        {",
    "        int size = 10;",
    "        vec4 textureColor = vec4( 0, 0, 0, 0 );",
    "        float PI = 3.14159;",
    "        float e = 2.71828;",
    "        float scale = 0;",
    "        float o = size * 0.5;",
    "        for( int i = -size; i <= size; ++i )",
    "        {",
    "        float weight = pow( e, -i * i / ( 2 * o * o ) ) / ( sqrt( 2 * PI * o * o ) );",
    "        vec3 color = texture( uniform_Texture, pass_UV + uniform_BlurDirection * i ).rgb;",
    "        textureColor.rgb += color * weight;",
    "        scale += weight;",
    "        }",
    "        textureColor.rgb /= scale;",
    "        textureColor.a = 1;",
    "        out_Color = textureColor;",
    "        }",
};

// The same filter as the 1.50 table, with varying, texture2D and gl_FragColor. A change to the
// sample count or the weights has to be made in both tables.
constexpr std::string_view kBlurFragment120[] = {
    "            #version 120",
    "            uniform sampler2D uniform_Texture;",
    "            uniform vec2 uniform_BlurDirection;",
    "            varying vec2 pass_UV;",
    "            void main( void )",
    "            {",
    "            int size = 10;",
    "            vec4 textureColor = vec4( 0, 0, 0, 0 );",
    "            float PI = 3.14159;",
    "            float e = 2.71828;",
    "            float scale = 0;",
    "            float o = size * 0.5;",
    "            for( int i = -size; i <= size; ++i )",
    "            {",
    "            float weight = pow( e, -i * i / ( 2 * o * o ) ) / ( sqrt( 2 * PI * o * o ) );",
    "            vec3 color = texture2D( uniform_Texture, pass_UV + uniform_BlurDirection * i "
    ").rgb;",
    "            textureColor.rgb += color * weight;",
    "            scale += weight;",
    "            }",
    "            textureColor.rgb /= scale;",
    "            textureColor.a = 1;",
    "            gl_FragColor = textureColor;",
    "            }",
};

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    if (length <= 0) return {};
    // The log line is kept short; the first 255 characters say what failed.
    char text[256] = {};
    GLsizei written = 0;
    if (isProgram) {
        glGetProgramInfoLog(object, static_cast<GLsizei>(sizeof text - 1), &written, text);
    } else {
        glGetShaderInfoLog(object, static_cast<GLsizei>(sizeof text - 1), &written, text);
    }
    // The length comes from what GL reports as written, so a driver that announces a log but
    // writes nothing gives an empty string.
    return std::string(text, static_cast<size_t>(written > 0 ? written : 0));
}

}  // namespace

float parseGlslVersion(const char* text) {
    if (text == nullptr) return 0.0f;
    char* end = nullptr;
    const float value = std::strtof(text, &end);
    // strtof leaves `end` at the start when it finds no number, which separates "no version" from
    // a parsed value. Text after the number is ignored.
    return end == text ? 0.0f : value;
}

float currentGlslVersion() {
    // A null string from GL becomes version 0, for which the source functions return empty texts.
    return parseGlslVersion(reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION)));
}

GLint compileShader(const std::string& source, GLenum kind) {
    // Stops before a shader object is made, so a version without a variant leaves nothing to
    // delete.
    if (source.empty()) return -1;
    const GLuint shader = glCreateShader(kind);
    if (shader == 0) return -1;
    const char* text = source.c_str();
    // The null length array tells GL that the text ends at its zero terminator.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    // Read before the status test because a failed shader is deleted there. Warnings of a
    // successful compile are logged this way too; a log of a single character is dropped.
    const std::string log = infoLog(shader, false);
    if (log.size() > 1) Sim68k::logMessage("Shader compile log: %s", log.c_str());
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_FALSE) {
        glDeleteShader(shader);
        return -1;
    }
    return static_cast<GLint>(shader);
}

// destroy() is not virtual and uses only base fields, so it can run here after the derived part is
// gone.
ShaderProgram::~ShaderProgram() { destroy(); }

GLint ShaderProgram::compileVertexShader() const {
    return compileShader(vertexSource(currentGlslVersion()), GL_VERTEX_SHADER);
}

GLint ShaderProgram::compileFragmentShader() const {
    return compileShader(fragmentSource(currentGlslVersion()), GL_FRAGMENT_SHADER);
}

bool ShaderProgram::build() {
    // Frees the program of an earlier build, so build() can be called again on the same object
    // without leaking the old name.
    destroy();
    const GLint vertex = compileVertexShader();
    const GLint fragment = compileFragmentShader();
    const GLuint name = glCreateProgram();
    program = static_cast<GLint>(name);
    // A stage that did not compile is left out rather than attached as an invalid name; the
    // link below then fails and says so.
    if (vertex >= 0) glAttachShader(name, static_cast<GLuint>(vertex));
    if (fragment >= 0) glAttachShader(name, static_cast<GLuint>(fragment));
    // Attribute locations take effect only at the next link, so they are bound before it. They
    // match the indices 0 and 1 that the vertex pointers use.
    glBindAttribLocation(name, 0, "in_Position");
    glBindAttribLocation(name, 1, "in_UV");
    // GL only marks an attached shader for deletion and frees it when the program goes, so the
    // link below can still use both stages.
    if (vertex >= 0) glDeleteShader(static_cast<GLuint>(vertex));
    if (fragment >= 0) glDeleteShader(static_cast<GLuint>(fragment));
    GLint linked = GL_FALSE;
    // With a stage missing no link is attempted; `linked` stays GL_FALSE and the failure is logged
    // and returned like a failed link.
    if (vertex >= 0 && fragment >= 0) {
        glLinkProgram(name);
        glValidateProgram(name);
        glGetProgramiv(name, GL_LINK_STATUS, &linked);
    }
    const std::string log = infoLog(name, true);
    if (!log.empty()) Sim68k::logMessage("Shader program log: %s", log.c_str());
    if (linked == GL_FALSE) Sim68k::logMessage("A shader program did not link");
    // Runs after a failed link as well. The lookups then give -1 and replace any locations left
    // from an earlier build, and glUniform calls ignore location -1.
    bindUniforms();
    return linked != GL_FALSE;
}

void ShaderProgram::destroy() {
    // Resetting the name to 0 makes a second call delete nothing. The uniform locations in the
    // subclasses are left as they are until the next build.
    if (program > 0) glDeleteProgram(static_cast<GLuint>(program));
    program = 0;
    inUse = false;
}

std::string DefaultShaderProgram::vertexSource(float glslVersion) const {
    return variant(glslVersion, kDefaultVertex);
}
std::string DefaultShaderProgram::fragmentSource(float glslVersion) const {
    return variant(glslVersion, kDefaultFragment);
}
void DefaultShaderProgram::bindUniforms() {
    // uniform_Texture is not looked up here: a sampler uniform starts at 0 after a link, which
    // means texture unit 0.
    const GLuint name = static_cast<GLuint>(program);
    transform = glGetUniformLocation(name, "uniform_Transform");
    color = glGetUniformLocation(name, "uniform_Color");
    uvTransform = glGetUniformLocation(name, "uniform_UVTransform");
}
void DefaultShaderProgram::setTransform(const float matrix[16]) const {
    // glUniform calls write to the program currently in use, not to the one this object holds, so
    // it has to be made current first. The same goes for the other setters.
    glUniformMatrix4fv(transform, 1, GL_FALSE, matrix);
}
void DefaultShaderProgram::setUVTransform(float scaleU, float scaleV, float offsetU,
                                          float offsetV) const {
    glUniform4f(uvTransform, scaleU, scaleV, offsetU, offsetV);
}
void DefaultShaderProgram::setColor(float r, float g, float b, float a) const {
    glUniform4f(color, r, g, b, a);
}

std::string BlurShaderProgram::vertexSource(float glslVersion) const {
    return variant(glslVersion, kPostProcessVertex);
}
std::string BlurShaderProgram::fragmentSource(float glslVersion) const {
    // Joined as stored instead of going through variant(): the blur lines are indented, so the
    // exact comparisons in toGlsl120 would not match them.
    if (glslVersion >= 1.5f) return joinLines(kBlurFragment150);
    if (glslVersion >= 1.2f) return joinLines(kBlurFragment120);
    return {};
}
void BlurShaderProgram::bindUniforms() {
    blurDirection = glGetUniformLocation(static_cast<GLuint>(program), "uniform_BlurDirection");
}

std::string AdditiveShaderProgram::vertexSource(float glslVersion) const {
    return variant(glslVersion, kPostProcessVertex);
}
std::string AdditiveShaderProgram::fragmentSource(float glslVersion) const {
    return variant(glslVersion, kAdditiveFragment);
}
void AdditiveShaderProgram::bindUniforms() {
    intensity = glGetUniformLocation(static_cast<GLuint>(program), "uniform_Intensity");
}

std::string ThresholdShaderProgram::vertexSource(float glslVersion) const {
    return variant(glslVersion, kPostProcessVertex);
}
std::string ThresholdShaderProgram::fragmentSource(float glslVersion) const {
    return variant(glslVersion, kThresholdFragment);
}
void ThresholdShaderProgram::bindUniforms() {
    threshold = glGetUniformLocation(static_cast<GLuint>(program), "uniform_Threshold");
}
