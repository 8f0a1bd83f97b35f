#pragma once
// The items of the width panel, in order.
enum class GunWidth : int { Small = 0, Medium = 1, Big = 2 };
