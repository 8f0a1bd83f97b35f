/*
 * Holds one tattoo record and hands it out by value; the pictures inside stay shared.
 */
#pragma once
#include "game/content/TattooData.h"

// One tattoo of the catalogue.
class TattooDataConfig {
public:
    TattooDataConfig() = default;
    explicit TattooDataConfig(TattooData data) : tattooData(std::move(data)) {}

    TattooData Data() const { return tattooData; }

    TattooData tattooData;
};
