#pragma once
// The customer's reactions, as the live reaction publishes them and the drawing screen shows
// them.
#include <string>

enum class EmojiType : int { Love = 0, Like = 1, Annoyed = 2, Mad = 3 };

// "Love", "Like", "Annoyed", "Mad"; the number as text for any other value.
std::string EmojiTypeName(EmojiType type);
