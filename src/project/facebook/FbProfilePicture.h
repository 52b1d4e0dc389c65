#pragma once
// Avatar pictures of the Facebook profile; arrives with the social sign-in subsystem.
namespace project::facebook {

class FbProfilePicture {};

}  // namespace project::facebook
