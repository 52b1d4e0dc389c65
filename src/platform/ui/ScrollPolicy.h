#pragma once
namespace platform::ui {

// Whether an axis scrolls: Auto only when the content is larger than the view; On always (a
// small content can still be pulled against its elastic edges); Off never.
enum class ScrollPolicy { Auto, On, Off };

}  // namespace platform::ui
