# The application's areas, lowest first: one static library each (target Varnello_<area>).
# An area may use only what is declared above it; a new area is one line here.
varnello_area(ui Classes/ui USES VQFoundation platform_foundation platform_system platform_ui LibXml2::LibXml2
  PkgConfig::PANGOCAIRO)
# The server client fetches images at the screen's scale, through the user interface's image helpers.
varnello_area(net Classes/net
  USES Varnello_ui VQFoundation StreamWire platform_foundation platform_system platform_ui
       LibXml2::LibXml2 PkgConfig::YAJL PkgConfig::ICU ZLIB::ZLIB)
varnello_area(analytics Classes/analytics USES Varnello_net)
# The catalogue model: items, their XML and page data, the players' vocabulary they speak, map
# markers, the inline message, and the stores. The stores' set-down gate is theirs; sync takes it.
varnello_area(Model Classes/Model
  USES Varnello_net Varnello_ui Varnello_analytics SQLite::SQLite3 LibXml2::LibXml2 platform_media)
# History and bookmark sync: its records are catalogue items.
varnello_area(sync Classes/sync USES Varnello_Model)
# The map's data: markers live in the model, whose hooks this area's classes fill.
varnello_area(map Classes/map USES Varnello_Model)
# The player's coordination, services and back ends. Device-library songs come from the media
# platform, the streaming service's tracks from its client. Its screens install the views the
# services offer.
varnello_area(PlayerSDK PlayerSDK USES Varnello_Model platform_media StreamingClient)
# The card framework: page map and manager, card page controller, table, base controller and row,
# registries, item buttons, sponsorship and ad tracking. Card kinds fill its registries.
varnello_area(cards Classes/cards USES Varnello_PlayerSDK Varnello_map Varnello_sync Varnello_Model)
# Ads: their agents, views and the ad card kind, built on the card framework.
varnello_area(ads Classes/ads USES Varnello_cards)
# The card kinds, by family; each family's installer registers its kinds with the framework.
varnello_area(cardkinds Classes/cardkinds USES Varnello_ads Varnello_cards)
# The player screens: buttons, controls, mini and full-screen player, which show card rows and
# lyrics; rows reach the buttons through the maker these screens install.
varnello_area(playerscreens Classes/playerscreens USES Varnello_cardkinds)
# The pages above the cards: search results, info screens, table cells, web pages.
varnello_area(pages Classes/pages USES Varnello_playerscreens)
# The analytics log store, logger, centre and reporter: above the stores they are built on.
varnello_area(logging Classes/logging USES Varnello_pages Varnello_analytics Varnello_net Varnello_ui platform_system)
varnello_area(recognition Classes/recognition
  USES Varnello_net Varnello_pages QuillonetSDK StreamWire platform_media PkgConfig::SPEEX)
varnello_area(migration Classes/migration USES Varnello_net Varnello_ui Varnello_pages)
# The user's accounts on the maker's server, the links to other services, and consent.
varnello_area(account Classes/account USES Varnello_net Varnello_ui Varnello_analytics platform_system OpenSSL::Crypto)
# The history page, its list sources and the pending searches: above recognition and the accounts;
# what they need of the shell comes through the hook the launch installs.
varnello_area(history Classes/history
  USES Varnello_recognition Varnello_account Varnello_pages Varnello_net Varnello_ui Varnello_analytics platform_system
       platform_ui)
varnello_area(app Classes/app
  USES Varnello_account Varnello_net Varnello_ui Varnello_analytics Varnello_pages Varnello_recognition
       Varnello_migration Varnello_logging)
# The shell routes links to the history page and installs its hook.
target_link_libraries(Varnello_app PUBLIC Varnello_history)
# The account screens and the account card, above the shell whose navigation and alerts they use;
# the program installs them before it launches the application.
varnello_area(accountui Classes/accountui
  USES Varnello_app Varnello_history Varnello_account Varnello_pages Varnello_net Varnello_ui Varnello_analytics platform_system platform_ui)
# The settings screens, the contact form and the permission pre-screens: above the shell, whose
# routes, window and session they use, above the account card, whose settings button they open,
# and above the history, whose favourites they mail; the launch installs their routes and hooks.
varnello_area(settings Classes/settings
  USES Varnello_app Varnello_accountui Varnello_history Varnello_account Varnello_pages Varnello_recognition Varnello_net Varnello_ui
       Varnello_analytics platform_system platform_ui PkgConfig::ICU)
# Sharing: the share manager, its targets above the accounts and the share sheet, above the shell
# whose navigation, toasts and task progress they use; the program installs them before launch.
# Its auto-share screen is a settings screen.
varnello_area(social Classes/social
  USES Varnello_settings Varnello_app Varnello_account Varnello_pages Varnello_recognition Varnello_net Varnello_ui Varnello_analytics platform_system platform_ui)
# The map screens' parts: above the shell whose session, links and window controller they use,
# and above the account screens whose sign-in flow the user's map offers.
varnello_area(mapscreens Classes/mapscreens
  USES Varnello_accountui Varnello_app Varnello_pages Varnello_net Varnello_ui Varnello_analytics platform_system platform_ui PkgConfig::ICU)
# Areas still to come take their line when their first sources land (assistant, account,
# social, ...).
# The players' back ends: the recorded search on the audio manager's chain, the device library,
# the video site; the program installs their services before it launches the application. With
# them the application's full-screen player and the landscape player (ICU upper-cases its tag).
varnello_area(players Classes/player
  USES Varnello_app Varnello_recognition Varnello_pages Varnello_ui platform_media platform_ui PkgConfig::ICU)
# The streaming services, their manager and screens: above the shell and the settings whose hooks
# they fill; the program installs them before it launches the application.
varnello_area(streaming Classes/streaming
  USES Varnello_settings Varnello_app Varnello_account Varnello_pages Varnello_recognition Varnello_net Varnello_ui
       Varnello_analytics platform_system platform_ui platform_media)
# The in-app browser, web pages, full-screen viewers and galleries, the info screens and the
# presenter of recognition results: above the shell, whose routes, navigation and link requests
# they use, and above the streaming services, whose playlist the track page adds to; the program
# installs their routes, screens and presenter. They hand the players' lyrics page its landscape
# lyrics and hang the players' video callout from the track page.
varnello_area(itempages Classes/itempages
  USES Varnello_streaming Varnello_settings Varnello_players Varnello_app Varnello_recognition Varnello_account Varnello_pages Varnello_net Varnello_ui Varnello_analytics platform_system platform_ui LibXml2::LibXml2)
# The voice assistant's front end: above the shell, the streaming services and the item pages
# whose pages it opens and runs commands on; the program installs it before it launches.
varnello_area(assistant Classes/assistant
  USES Varnello_itempages Varnello_streaming Varnello_settings Varnello_app Varnello_account Varnello_pages Varnello_recognition
       Varnello_net Varnello_ui Varnello_analytics QuillonetSDK platform_system platform_ui platform_media LibXml2::LibXml2)
# The list of every area's installer, in the order above: the program runs it before any command.
varnello_area(installers Classes/installers
  USES Varnello_assistant Varnello_mapscreens Varnello_social Varnello_accountui Varnello_players)
