// What a traversal can ask of a shader, as traits that the traversals check with static_assert
// and the benchmark reads to know which ways of shading to time. Every shader holds one call's
// coefficients in the form its instruction set wants (registers, for the vector shaders):
//   explicit Shader(const MaterialCoefficients&);
//   void shadeInto(const LaneVector& light, unsigned char* slot) const;   // a vertex's 8 bytes
//   static void finish();            // once after the list: leaves the MMX state empty if used
// and may offer, to shade several vertices per register,
//   void shadePairInto(const LaneVector& first, const LaneVector& second,   // two vertices
//                      unsigned char* firstSlot, unsigned char* secondSlot) const;
//   void shadeFourInRowInto(const LaneVector* lights,                       // vertices n..n+3
//                           unsigned char* firstSlot) const;                // slots 32 bytes apart
//   void shadeEightInRowInto(const LaneVector* lights,                      // vertices n..n+7
//                            unsigned char* firstSlot) const;
#ifndef MATLIGHT_SHADER_TRAITS_H
#define MATLIGHT_SHADER_TRAITS_H

#include <matlight/matlight.h>

#include <type_traits>
#include <utility>

namespace matlight {
namespace shader_traits_detail {

template <typename Shader, typename = void>
struct ShadesOne : std::false_type {};
template <typename Shader>
struct ShadesOne<
    Shader, std::void_t<decltype(Shader(std::declval<const MaterialCoefficients&>())),
                        decltype(std::declval<const Shader&>().shadeInto(
                            std::declval<const LaneVector&>(), std::declval<unsigned char*>())),
                        decltype(Shader::finish())>> : std::true_type {};

template <typename Shader, typename = void>
struct ShadesPairs : std::false_type {};
template <typename Shader>
struct ShadesPairs<Shader, std::void_t<decltype(std::declval<const Shader&>().shadePairInto(
                               std::declval<const LaneVector&>(), std::declval<const LaneVector&>(),
                               std::declval<unsigned char*>(), std::declval<unsigned char*>()))>>
    : std::true_type {};

template <typename Shader, typename = void>
struct ShadesFourInRow : std::false_type {};
template <typename Shader>
struct ShadesFourInRow<Shader,
                       std::void_t<decltype(std::declval<const Shader&>().shadeFourInRowInto(
                           std::declval<const LaneVector*>(), std::declval<unsigned char*>()))>>
    : std::true_type {};

template <typename Shader, typename = void>
struct ShadesEightInRow : std::false_type {};
template <typename Shader>
struct ShadesEightInRow<Shader,
                        std::void_t<decltype(std::declval<const Shader&>().shadeEightInRowInto(
                            std::declval<const LaneVector*>(), std::declval<unsigned char*>()))>>
    : std::true_type {};

}  // namespace shader_traits_detail

// One vertex at a time: what every traversal needs.
template <typename Shader>
constexpr bool kShadesOne = shader_traits_detail::ShadesOne<Shader>::value;
// Two distinct vertices in one register.
template <typename Shader>
constexpr bool kShadesPairs = shader_traits_detail::ShadesPairs<Shader>::value;
// Four vertices in a row of the host's arrays.
template <typename Shader>
constexpr bool kShadesFourInRow = shader_traits_detail::ShadesFourInRow<Shader>::value;
// Eight vertices in a row of the host's arrays.
template <typename Shader>
constexpr bool kShadesEightInRow = shader_traits_detail::ShadesEightInRow<Shader>::value;

}  // namespace matlight

#endif
