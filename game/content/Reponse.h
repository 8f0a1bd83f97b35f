#pragma once
// The kinds of result a customer answers to.
enum class Reponse : int { Perfect = 0, Good = 1, Bad = 2 };
