#pragma once
// A loader of avatar pictures (friends' and the player's). The loading arrives with the social
// sign-in subsystem; nothing is relied on at construction.
namespace project::location::managers {

class ImageLoader {};

}  // namespace project::location::managers
