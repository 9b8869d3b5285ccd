#pragma once
// The demo game's characters: stylised standing figures built from soft shapes, with a few
// expressions. A figure is drawn in its own units (1000 from the top of the head to the soles)
// and scaled to the height asked for.

#include "tools/demo_gen/paint.h"

#include <optional>
#include <string_view>

namespace tavolle::demo {

enum class HairStyle { Long, Bob, Ponytail, Twintails, Short };
enum class Outfit { Apron, Jacket, Dress };
enum class Expression { Normal, Smile, Laugh, Sad, Surprised, Shy, Angry };

std::optional<HairStyle> hairStyleNamed(std::string_view name);
std::optional<Outfit> outfitNamed(std::string_view name);
// By its name in upper case: NORMAL, SMILE, LAUGH, SAD, SURPRISED, SHY, ANGRY.
std::optional<Expression> expressionNamed(std::string_view name);

struct FigureStyle {
    Rgba skin = rgb(0xFFE4D2);
    Rgba hair = rgb(0x5A3A2E);
    Rgba eyes = rgb(0x4A6FA0);
    Rgba top = rgb(0xF4F1EA);    // blouse or shirt, and the sleeves
    Rgba accent = rgb(0xE88FA0); // apron, jacket or ribbon
    Rgba bottom = rgb(0x7D5A4A); // skirt
    Rgba legs = rgb(0xFFE4D2);   // stockings, or the skin
    Rgba shoes = rgb(0x5A4038);
    Rgba ornament = rgb(0xFFD36E); // the hair ornament
    HairStyle hairStyle = HairStyle::Long;
    Outfit outfit = Outfit::Apron;
};

// The figure with its feet centred on `foot`, `height` pixels tall.
void paintFigure(Canvas& canvas, const FigureStyle& style, Expression expression, Point foot,
                 float height);

// The square around the face of a figure placed as above: where expressions differ, and what a
// portrait shows.
Box faceBox(Point foot, float height);

} // namespace tavolle::demo
