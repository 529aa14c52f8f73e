# The application's areas, lowest first: one static library each (target Varnello_<area>).
# An area may use only what is declared above it; a new area is one line here.
varnello_area(net Classes/net
  USES VQFoundation StreamWire platform_foundation platform_system platform_ui
       LibXml2::LibXml2 PkgConfig::YAJL PkgConfig::ICU ZLIB::ZLIB)
varnello_area(ui Classes/ui USES VQFoundation platform_foundation platform_system platform_ui LibXml2::LibXml2)
varnello_area(analytics Classes/analytics USES Varnello_net)
varnello_area(Model Classes/Model USES Varnello_net Varnello_ui Varnello_analytics SQLite::SQLite3)
varnello_area(recognition Classes/recognition
  USES Varnello_net Varnello_Model QuillonetSDK StreamWire platform_media PkgConfig::SPEEX)
varnello_area(settings Classes/settings USES Varnello_net Varnello_ui Varnello_analytics)
varnello_area(app Classes/app
  USES Varnello_net Varnello_ui Varnello_analytics Varnello_Model Varnello_recognition Varnello_settings)
# Areas still to come take their line when their first sources land, e.g.
#   varnello_area(cards Classes/cards USES Varnello_Model Varnello_ui ...)
# for cards, pages, assistant, sync, account, social, ads, map and PlayerSDK.
