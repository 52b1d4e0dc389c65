#pragma once
// The texts the player reads, in the chosen language, looked up by text id.
//
// Sections:
//   1. languages: numbers, the file's element names, the device-language choice
//   2. the text-id constants (one table, GF_LANGUAGE_TEXT_IDS, feeds both the constants and
//      TEXT_IDS, the list that tools and tests walk)
//   3. lookup: getText and its fall-back answers
//   4. the parsed file: parseLangXML, initLanguage, languageVecData
//   5. where the language number comes from, and who hears of a malformed file
//
// The file "assets/localization.xml" keeps eight children per textItem, read by name in the order
// eng, ukr, ger, fra, esp, por, ita, dut. The names are only labels: the texts in them are
// English, German, French, Spanish, Portuguese, Italian, Dutch and Ukrainian, and the language
// numbers 0 to 7 follow the texts, not the names.
//
// How the shell plugs in: the save store (AppData, or an adapter over it) is an ILanguageStore
// handed to setStore; GamePlayConfig::initLanguage(isFirstLaunch) calls initLanguage with the
// common assets' "localization" document and the device's preferred languages
// (GamePlayConfig::parseLangXML is parseLangXML); the error handler listens through
// setMalformedHandler.
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "project/localization/ILanguageStore.h"
#include "project/localization/LanguageData.h"

namespace pugi {
class xml_document;
}

// clang-format off
// X(constant name, text id). Names that share an id stand for the same text.
#define GF_LANGUAGE_TEXT_IDS(X)                                                           \
    /* settings, accounts, support */                                                     \
    X(CONNECT, "connect")                                                                 \
    X(LOGOUT, "logout")                                                                   \
    X(SETTINGS, "settings")                                                               \
    X(SOUND, "sound")                                                                     \
    X(MUSIC, "music")                                                                     \
    X(LANGUAGE, "language")                                                               \
    X(CONTACT_SUPPORT, "contact_support")                                                 \
    X(PRIVACY_POLICY, "privacy_policy")                                                   \
    X(PRIVACY_SETTINGS, "TXT_privacy_setings")                                            \
    X(CLEAR_PROGRESS, "clear_progress")                                                   \
    X(CLEAR_PROGRESS_DESC, "clear_progress_desc")                                         \
    X(WARNING, "warning")                                                                 \
    X(YOUR_NAME_IS, "your_name_is")                                                       \
    X(SAVE, "save")                                                                       \
    X(RESTORE_PURCHASE, "restore_purchase")                                               \
    X(SAVE_PROGRESS_DESCRIPTION, "sign_in_info")                                          \
    X(SAVE_PROGRESS, "sign_in_save_button")                                               \
    X(APPLE_CONNECTED, "apple_sign_in_login")                                             \
    X(APPLE_DISCONNECT, "apple_sign_in_logout")                                           \
    X(APPLE_CONNECT_FAILED, "apple_sign_in_not_connected")                                \
    X(CONNECT_APPLE, "apple_sign_in_login_button")                                        \
    X(CONTACT_SUPPORT_PROBLEM_5, "contact_support_problem5_mail")                         \
    /* error collection */                                                                \
    X(MSG_LOG_ERRORS_TITLE, "title_allow")                                                \
    X(MSG_LOG_ERRORS_MESSAGE, "desc_allow")                                               \
    X(MSG_LOG_ERRORS_ALLOW, "b1_allow")                                                   \
    X(MSG_LOG_ERRORS_DENY, "b2_allow")                                                    \
    X(SETTINGS_LOG_ERRORS_TEXT, "check_allow")                                            \
    /* Facebook and social */                                                             \
    X(FACEBOOK_TITLE, "facebook_title")                                                   \
    X(FACEBOOK_TITLE_DESC_3, "facebook_title_desc_3")                                     \
    X(CONNECT_SUCCESSFULLY, "connect_successfully")                                       \
    X(INVITE_MORE, "invite_more")                                                         \
    X(INVITE_FRIENDS_2, "invite_friend_2")                                                \
    X(FACEBOOK_LOGOUT, "facebook_logout")                                                 \
    X(FACEBOOK_LOGOUT_DESC, "facebook_logout_desc")                                       \
    X(CONNECT_DESCRIPTION_2, "connect_description_2")                                     \
    X(CONNECT_DESCRIPTION_4, "connect_description_4")                                     \
    X(CONNECT_DESCRIPTION_5, "connect_description_5")                                     \
    X(HURRY_UP, "hurry_up")                                                               \
    X(HURRY_UP_DESC, "hurry_up_desc")                                                     \
    X(YOU, "you")                                                                         \
    X(SHARE, "share")                                                                     \
    X(MAYBE_LATER, "maybe_later")                                                         \
    /* common words and buttons */                                                        \
    X(IS_ACTIVE, "is_active")                                                             \
    X(THANKS_BTN, "thanks_btn")                                                           \
    X(OK_TXT, "ok_txt")                                                                   \
    X(BUTTON_PLAY, "button_play")                                                         \
    X(PLAY_BUTTON, "play_button")                                                         \
    X(YES, "yes")                                                                         \
    X(NO, "no")                                                                           \
    X(I_WANT_IT, "i_want_it")                                                             \
    X(OR_TXT, "or_txt")                                                                   \
    X(LOADING, "loading")                                                                 \
    X(SEC, "sec")                                                                         \
    X(OFF, "off")                                                                         \
    X(NO_THANKS, "no_txt")                                                                \
    X(DAY_WORD, "day")                                                                    \
    X(DAY_SHORT, "day_short")                                                             \
    X(EXPIRES_IN, "expires_in")                                                           \
    X(TAP_TO_CONTINUE, "tap_to_continue")                                                 \
    X(FULL_WORD, "full_word")                                                             \
    X(FREE, "btn_free")                                                                   \
    X(COLLECT_WORD, "meta_day_completed_BTN")                                             \
    X(LOCAL_NOTIF_TITLE, "local_notif_title")                                             \
    X(QUILLBURY_PRESENTS, "quillbury_presents")                                           \
    X(UPDATES_TITLE, "updates_title")                                                     \
    X(UPDATES_TITLE_DESC, "updates_title_desc")                                           \
    X(UPDATE_BTN, "update")                                                               \
    X(NO_INTERNET, "no_internet")                                                         \
    X(NO_INTERNET_DESC, "no_internet_desc")                                               \
    X(CONGRATS_ALL_LEVELS, "congrats_all_levels")                                         \
    X(ALL_DONE_LEVELS_1, "all_done_levels_1")                                             \
    X(ALL_DONE_LEVELS_2, "all_done_levels_2")                                             \
    /* levels and in-level dialogs */                                                     \
    X(LEVEL_NUM, "level_num")                                                             \
    X(LEVEL_COMPLETED, "level_completed")                                                 \
    X(COMPLETED, "completed")                                                             \
    X(LEVEL_SCORE_TXT, "level_score_txt")                                                 \
    X(TIME_TXT, "time_txt")                                                               \
    X(BOMBS_TXT, "bombs_txt")                                                             \
    X(MATCHES_TXT, "matches_txt")                                                         \
    X(DEFEAT, "defeat")                                                                   \
    X(TIME_IS_OUT, "time_is_out")                                                         \
    X(GIVE_UP, "give_up")                                                                 \
    X(PAUSED, "paused")                                                                   \
    X(HINTS, "hints")                                                                     \
    X(TIME_PROGRESS, "time_progress")                                                     \
    X(LEFT_SIDE, "left_side")                                                             \
    X(RIGHT_SIDE, "right_side")                                                           \
    X(TIME_USE_CONFIRM, "time_use_confirm")                                               \
    X(USE_TXT, "use_txt")                                                                 \
    X(CHOOSE_A_BOMB, "choose_a_bomb")                                                     \
    X(EXTRA_TIME, "extra_time")                                                           \
    X(PLAY_ON_FOR, "play_on_for")                                                         \
    X(PREDEFEAT_1, "predefeat_1")                                                         \
    X(PREDEFEAT_2, "predefeat_2")                                                         \
    X(PREDEFEAT_DESC, "predefeat_desc")                                                   \
    X(TIME_IS_RUNNING_OUT, "time_is_running_out")                                         \
    X(HELPER_DESC, "helper_desc")                                                         \
    X(SHUFFLING, "shuffling")                                                             \
    X(PRECOMPLETE_MESSAGE_PREFIX, "regular_exclamation")                                  \
    X(YOUR_REWARD, "your_reward")                                                         \
    X(REWARD, "reward")                                                                   \
    X(REWARD_DESC, "reward_desc")                                                         \
    X(TIP_1, "tip_1")                                                                     \
    X(TIP_2, "tip_2")                                                                     \
    X(TIP_3, "tip_3")                                                                     \
    X(TIP_4, "tip_4")                                                                     \
    X(TIP_5, "tip_5")                                                                     \
    X(TIP_6, "tip_6")                                                                     \
    X(TIP_7, "tip_7")                                                                     \
    X(TIP_8, "tip_8")                                                                     \
    X(TIP_9, "tip_9")                                                                     \
    X(TIP_10, "tip_10")                                                                   \
    X(TIP_11, "tip_11")                                                                   \
    X(TIP_12, "tip_12")                                                                   \
    X(TIP_13, "tip_13")                                                                   \
    X(TIP_14, "tip_14")                                                                   \
    /* boosters, shop, offers, ads */                                                     \
    X(BOMB, "bomb")                                                                       \
    X(CROSS_BOMB, "cross_bomb")                                                           \
    X(COLOR_BOMB, "color_bomb")                                                           \
    X(MITTEN, "mitten")                                                                   \
    X(GET_BOOSTERS, "get_boosters")                                                       \
    X(STANDARD_PRICE, "standard_price")                                                   \
    X(SUPER_PROPOSAL, "super_proposal")                                                   \
    X(AWESOME_DEAL, "awesome_deal")                                                       \
    X(STARTER_PACK, "limited_offer_1")                                                    \
    X(AWESOME_PACK, "limited_offer_2")                                                    \
    X(ULTIMATE_PACK, "limited_offer_3")                                                   \
    X(LIMITED_OFFER_DESC_1, "limited_offer_desc_1")                                       \
    X(LIMITED_OFFER_DESC_2, "limited_offer_desc_2")                                       \
    X(LIMITED_OFFER_DESC_3, "limited_offer_desc_3")                                       \
    X(STARTER_PACK_DESC, "limited_offer_desc_1")                                          \
    X(AWESOME_PACK_DESC, "limited_offer_desc_2")                                          \
    X(ULTIMATE_PACK_DESC, "limited_offer_desc_3")                                         \
    X(PURCHASE_FAILED, "purchase_failed")                                                 \
    X(PURCHASE_FAILED_DESC1, "purchase_failed_desc1")                                     \
    X(PURCHASE_FAILED_DESC2, "purchase_failed_desc2")                                     \
    X(TRANSACTION_INCOMPLETE_MESSAGE, "transaction_incomplete_message")                   \
    X(REMOVE_ADS_BTN, "remove_ads_btn")                                                   \
    X(REMOVE_ADS_TITLE, "remove_ads_title")                                               \
    X(REMOVE_ADS, "remove_ads_title")                                                     \
    X(REMOVE_ADS_DESC, "remove_ads_desc")                                                 \
    X(REMOVE_ADS_DESC_2, "remove_ads_desc_2")                                             \
    X(ADS_DESC, "ads_desc")                                                               \
    X(ADS_REMOVED, "ads_removed")                                                         \
    X(OPEN_SHOP, "open_shop")                                                             \
    X(FREE_BONUS, "free_bonus")                                                           \
    X(FREE_BONUS_DESC, "free_bonus_desc")                                                 \
    X(FREE_BONUS_DESC_2, "free_bonus_desc_2")                                             \
    X(DAILY_BONUS, "daily_bonus")                                                         \
    X(DAILY_BONUS_DESC, "daily_bonus_desc")                                               \
    X(NOT_GOT_BOOSTER_DESC, "not_got_booster_desc")                                       \
    X(RWA_NOT_GOT, "not_got_reward_desc")                                                 \
    X(RWA_CANT, "cant_watch")                                                             \
    /* rate us */                                                                         \
    X(RATE_US_TITLE, "rate_us_title")                                                     \
    X(RATE_US_DESCRIPTION, "rate_us_descr")                                               \
    X(RATE_US_LOW_TITLE, "rate_sorry_title")                                              \
    X(RATE_US_LOW_DESCRIPTION, "rate_sorry_descr")                                        \
    X(RATE_US_SUPPORT, "BTN_SUPPORT")                                                     \
    X(RATE_US_THANK_TITLE, "rate_thx_title")                                              \
    X(RATE_US_THANK_DESCRIPTION, "rate_thx_descr")                                        \
    X(RATE_TITLE, "rate_us_native_title")                                                 \
    X(RATE_DESCRIPTION, "rate_us_native_descr")                                           \
    X(RATE_BTN_RATE, "rate_us_native_btn1")                                               \
    X(RATE_BTN_NO, "rate_us_native_btn2")                                                 \
    X(RATE_BTN_LATER, "rate_us_native_btn3")                                              \
    /* gift quest */                                                                      \
    X(NAME_SANTA_QUEST, "name_santa_quest")                                               \
    X(SantaQuestTitle, "name_santa_quest")                                                \
    X(NOT_ENOUGH_KEY, "not_enogh_key")                                                    \
    X(INFO_RESTORE_ATTEMPT, "info_restore_attempt")                                       \
    X(INFO_WIN_EVENT, "info_win_event")                                                   \
    X(INFO_LOSE_EVENT, "info_lose_event")                                                 \
    X(WELCOME_EVENT_QUEST, "welcome_event_desc")                                          \
    X(EXIT_EVENT_LEVEL, "exit_event_level")                                               \
    X(EXIT_LEVEL_BUTTON, "exit_level_button")                                             \
    X(EVENT_LEVEL_ATTEMPT1, "event_level_attempt1")                                       \
    X(EVENT_LEVEL_ATTEMPT2, "event_level_attempt2")                                       \
    X(SantaQuestChestText, "over_chestblock_txt1")                                        \
    X(SantaQLevelAvailable, "over_levelblock_txt1")                                       \
    X(SantaQLevelDisable, "over_levelblock_txt2")                                         \
    X(SantaQLevelComplete, "over_levelblock_txt3")                                        \
    X(SantaQTimerEnd, "timer_end")                                                        \
    X(SantaQTimerStart, "timer_start")                                                    \
    X(SantaQCompleteText, "congrats_eventlevel_win")                                      \
    X(TIMER_ENDS_IN, "timer_end")                                                         \
    X(TIMER_BEGINS_IN, "timer_start")                                                     \
    X(TIMER_DAYS_WORD, "days")                                                            \
    X(PUSH_START_EVENT, "push_notif_event")                                               \
    /* golden pot */                                                                      \
    X(POT_DIALOG_TITLE, "pot_title")                                                      \
    X(POT_DIALOG_DESCRIPTION_PREFIX, "pot_state_")                                        \
    X(POT_NOT_ENOUGH_BOOST_POPUP, "pot_boost_not_enough_pop_up")                          \
    X(POT_TUTORIAL_TITLE, "pot_tutorial_title")                                           \
    X(POT_TUTORIAL_DESCRIPTION, "pot_tutorial_desc")                                      \
    X(POT_TUTORIAL_STEP_PREFIX, "pot_tutorial_step")                                      \
    X(POT_BUY_FOR, "pot_btn_buy")                                                         \
    /* level-up */                                                                        \
    X(LEVEL_UP_WELCOME_TEXT, "level_up_welcome_text")                                     \
    X(LEVEL_UP_WELCOME_BUTTON, "level_up_welcome_btn")                                    \
    X(LEVEL_UP_FIND_KEY_TEXT1, "level_up_info_search_key_1")                              \
    X(LEVEL_UP_FIND_KEY_TEXT2, "level_up_info_search_key_2")                              \
    X(LEVEL_UP_FIND_KEY_BUTTON, "level_up_info_search_key_btn")                           \
    X(LEVEL_UP_KEY_GONE_TITLE, "level_up_info_disapear_key_title")                        \
    X(LEVEL_UP_KEY_GONE_TEXT, "level_up_pop_up_key_is_not")                               \
    X(LEVEL_UP_FIND_THE_KEY_POPUP, "level_up_pop_up_key_is")                              \
    X(LEVEL_UP_CHEST_OPEN_TEXT, "level_up_welcome_chest_is_open")                         \
    X(LEVEL_UP_CHEST_POP_UP, "level_up_pop_up_chest")                                     \
    X(LEVEL_UP_NOTIFICATION_NEW_KEY, "level_up_notif1")                                   \
    /* competition and leaderboards */                                                    \
    X(LEADERBOARD_TITLE, "leaderboard_title")                                             \
    X(LEADERBOARD_TAB_GLOBAL, "leader_global_tab")                                        \
    X(LEADERBOARD_TAB_FRIENDS, "leader_friends_tab")                                      \
    X(LEADERBOARD_GLOBAL_HOWTO, "leader_global_descr")                                    \
    X(COMPETITION_WELCOME_TITLE, "competition_welcom_title")                              \
    X(COMPETITION_MAIN_TITLE, "competition_welcom_title")                                 \
    X(COMPETITION_WELCOME_DLG_DESC, "competition_welcom_descr")                           \
    X(COMPETITION_TIME_OVER, "competition_time_over")                                     \
    X(COMPETITION_COMPLETE_TITLE, "competition_reward_title")                             \
    X(COMPETITION_OPEN_BUTTON, "compet_open")                                             \
    X(COMPETITION_EXIT_LEVEL_TITLE, "competition_exit_title")                             \
    X(COMPETITION_EXIT_LEVEL_DESC, "competition_exit_descr")                              \
    X(COMPETITION_LEAGUE_TITLE, "compet_league_title")                                    \
    X(COMPETITION_LEAGUE_TITLE2, "compet_league_txt1")                                    \
    X(COMPETITION_LEAGUE_DESCR1, "compet_league_txt2")                                    \
    X(COMPETITION_LEAGUE_DESCR2, "compet_league_txt3")                                    \
    X(COMPETITION_LEAGUE_1, "competition_league_name1")                                   \
    X(COMPETITION_LEAGUE_2, "competition_league_name2")                                   \
    X(COMPETITION_LEAGUE_3, "competition_league_name3")                                   \
    X(COMPETITION_LEAGUE_4, "competition_league_name4")                                   \
    X(COMPETITION_LEAGUE_5, "competition_league_name5")                                   \
    X(COMPETITION_LEAGUE_6, "competition_league_name6")                                   \
    X(COMPETITION_LEAGUE_1_SHORT, "competition_league_name1_short")                       \
    X(COMPETITION_LEAGUE_2_SHORT, "competition_league_name2_short")                       \
    X(COMPETITION_LEAGUE_3_SHORT, "competition_league_name3_short")                       \
    X(COMPETITION_LEAGUE_4_SHORT, "competition_league_name4_short")                       \
    X(COMPETITION_LEAGUE_5_SHORT, "competition_league_name5_short")                       \
    X(COMPETITION_LEAGUE_6_SHORT, "competition_league_name6_short")                       \
    X(COMPETITION_MULTI_TITLE, "compet_multipl_title")                                    \
    X(COMPETITION_MULTI_TXT1, "compet_multipl_txt1")                                      \
    X(COMPETITION_MULTI_TXT2, "compet_multipl_txt2")                                      \
    X(COMPETITION_MULTI_TXT3, "compet_multipl_txt3")                                      \
    X(COMPETITION_MULTI_TXT4, "compet_multipl_txt4")                                      \
    X(COMPETITION_MULTI_TXT5, "compet_multipl_txt5")                                      \
    X(COMPETITION_NOTIF_1, "notif_compet_start")                                          \
    X(COMPETITION_NOTIF_2, "notif_compet_end")                                            \
    X(COMPETITION_ELEMENT_PREFIX, "competition_welcom_goal_")                             \
    /* account deletion */                                                                \
    X(ACCOUNT_DELETION_TITLE, "account_deletion_title")                                   \
    X(ACCOUNT_DELETION_DESCRIPTION_1, "account_deletion_desc1")                           \
    X(ACCOUNT_DELETION_DESCRIPTION_2, "account_deletion_desc2")                           \
    X(ACCOUNT_DELETION_DESCRIPTION_3, "account_deletion_desc3")                           \
    X(ACCOUNT_DELETION_DESCRIPTION_4, "account_deletion_desc4")                           \
    X(ACCOUNT_DELETION_DESCRIPTION_5, "account_deletion_desc5")                           \
    X(ACCOUNT_DELETION_DESCRIPTION_6, "account_deletion_desc6")                           \
    X(ACCOUNT_DELETION_DESCRIPTION_7, "account_deletion_desc7")                           \
    X(ACCOUNT_DELETION_INFO_TITLE, "account_deletion_information_title")                  \
    X(ACCOUNT_DELETION_INFO_DESCRIPTION_1, "account_deletion_information_desc1")          \
    X(ACCOUNT_DELETION_INFO_DESCRIPTION_2, "account_deletion_information_desc2")          \
    X(ACCOUNT_DELETION_INFO_DESCRIPTION_3, "account_deletion_information_desc3")          \
    X(ACCOUNT_DELETION_BUTTON_DELETE, "account_deletion_btn_delete")                      \
    X(ACCOUNT_DELETION_ALERT_TITLE, "account_deletion_data_title")                        \
    X(ACCOUNT_DELETION_ALERT_MESSAGE, "account_deletion_data_desc")                       \
    X(CANCEL, "account_deletion_btn_cancel")
// clang-format on

namespace project::localization {

class Language {
public:
    Language() = delete;

    // --- 1. Languages ----------------------------------------------------------------------
    static constexpr int LANGUAGE_COUNT = 8;
    static constexpr int ENGLISH = 0;
    static constexpr int GERMAN = 1;
    static constexpr int FRENCH = 2;
    static constexpr int SPANISH = 3;
    static constexpr int PORTUGUESE = 4;
    static constexpr int ITALIAN = 5;
    static constexpr int DUTCH = 6;
    static constexpr int UKRAINIAN = 7;
    // The children of a textItem, by language number (labels only, see the file note above).
    static constexpr std::array<const char*, LANGUAGE_COUNT> ELEMENT_NAMES = {
        "eng", "ukr", "ger", "fra", "esp", "por", "ita", "dut"};

    // The language number of a device's list of preferred languages (locale tags such as
    // "de-DE", "pt_BR", "uk"): only the first entry counts, by its first two letters; no list,
    // an empty list, an entry shorter than two letters or a language the file lacks give 0.
    static int deviceLanguage(const std::vector<std::string>& preferredLanguages);
    // The number of a two-letter language code ("de" 1 ... "uk" 7; anything else 0).
    static int languageNumberOf(std::string_view code);

    // --- 2. Text ids ---------------------------------------------------------------------
#define GF_LANGUAGE_DECLARE_ID(name, id) static constexpr const char* name = id;
    GF_LANGUAGE_TEXT_IDS(GF_LANGUAGE_DECLARE_ID)
#undef GF_LANGUAGE_DECLARE_ID

    struct TextId {
        const char* name;
        const char* id;
    };
#define GF_LANGUAGE_LIST_ID(name, id) TextId{#name, id},
    static constexpr TextId TEXT_IDS[] = {GF_LANGUAGE_TEXT_IDS(GF_LANGUAGE_LIST_ID)};
#undef GF_LANGUAGE_LIST_ID

    // Ids that are only the start of an id: their users append a number.
    static constexpr std::array<const char*, 4> PREFIX_IDS = {
        POT_DIALOG_DESCRIPTION_PREFIX, POT_TUTORIAL_STEP_PREFIX, COMPETITION_ELEMENT_PREFIX,
        PRECOMPLETE_MESSAGE_PREFIX};
    static bool isPrefixId(std::string_view id);

    // --- 3. Lookup -------------------------------------------------------------------------
    // The text of id in the current language with every "[x]" of the text replaced by x (when
    // given) and every "[y]" by y, in one pass: a value holding a marker (a player's name with
    // "[y]") stays as given. An absent replacement leaves its placeholder; an empty one
    // removes it.
    // Before the file is parsed: "NOT INITED " + id. An id the file lacks: "ER." + id with
    // every "_" replaced by ".". An empty text: "no text".
    static std::string getText(std::string_view id, const std::optional<std::string>& x = {},
                               const std::optional<std::string>& y = {});
    static constexpr const char* NOT_INITED_PREFIX = "NOT INITED ";
    static constexpr const char* MISSING_PREFIX = "ER.";

    // --- 4. The parsed file ----------------------------------------------------------------
    // One LanguageData per textItem of the root LocalisedText, in file order. A broken document
    // gives what could be read before the fault; every fault is reported (section 5), never
    // thrown. Limits: MAX_FILE_BYTES of text (a longer file gives nothing) and MAX_TEXT_ITEMS
    // items (the rest are not read).
    static constexpr std::size_t MAX_FILE_BYTES = 16 * 1024 * 1024;
    static constexpr std::size_t MAX_TEXT_ITEMS = 65536;
    static std::vector<LanguageData> parseLangXML(const pugi::xml_document& doc);
    static std::vector<LanguageData> parseLangXML(std::string_view xmlText);

    // Keeps data as the texts; then, on the first launch or while the store's languageUpdated
    // is false, sets the store's language to the device language, marks it updated and writes
    // the store. Otherwise the stored language stands.
    static void initLanguage(std::vector<LanguageData> data, bool isFirstLaunch,
                             const std::vector<std::string>& preferredLanguages);
    // The same from the parsed asset; a missing document leaves the texts unparsed.
    static void initLanguage(const std::shared_ptr<pugi::xml_document>& doc, bool isFirstLaunch,
                             const std::vector<std::string>& preferredLanguages);

    // The texts in file order; null until the file has been parsed.
    static std::shared_ptr<const std::vector<LanguageData>> languageVecData();
    static void setLanguageVecData(std::vector<LanguageData> data);
    // Texts of one language for every language (for code that has no file, and tests).
    static void setTexts(const std::vector<std::pair<std::string, std::string>>& texts);
    static bool isInited();
    // ServiceContext::reset<Language>() forgets the texts, the store, the handler and the kept
    // language number (tests).

    // --- 5. Language number and reports ----------------------------------------------------
    // The store is held weakly: the save store owns itself. Without a store (or once it is
    // gone) Language keeps the number itself, starting at 0.
    static void setStore(std::weak_ptr<ILanguageStore> store);
    // The number every lookup uses, read at each call; a number outside 0 to 7 reads as 0.
    static int currLangNum();

    // Hears of every malformed entry of a parsed file (the error handler hooks in here); each
    // report also goes to the log.
    using MalformedHandler = std::function<void(const std::string& message)>;
    static void setMalformedHandler(MalformedHandler handler);
};

}  // namespace project::localization
