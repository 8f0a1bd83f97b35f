/*
 * Passes urlName unchanged to the platform, which does the opening.
 */
#include "game/library/SocialMediaButton.h"

#include "engine/core/Engine.h"
#include "engine/core/Platform.h"

void SocialMediaButton::OpenLink() { GetEngine().platform().OpenURL(urlName); }
