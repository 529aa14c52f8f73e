#include "Classes/app/PRVRegisteredDefaults.h"

using platform::Dictionary;
using platform::Value;

const Dictionary& PRVRegisteredDefaults::registeredDefaults() {
    static const Dictionary table = {
        // Application behaviour and the settings screens.
        {"background_timeout", Value("15")}, // minutes, as text; "999999" never times out
        {"should_use_port", Value("auto")},
        {"itms_store_override", Value("")},
        {"allow_prebuffering", Value(true)},
        {"vibrate_on_results", Value(true)},
        {"shake_to_search", Value(true)},
        {"search_on_startup", Value(false)},
        {"use_bt_input", Value(false)},
        {"spoken_response_enabled", Value(true)},
        {"music_encoder_codec", Value("speex")},
        // The SDK's encoder of the same stream runs at 10; at 0 the codec keeps almost nothing of the music.
        {"music_speex_quality", Value(10)},
        // Seconds of audio kept before the listen tap; the buffer is off at 0.
        {"max_prebuffer_duration", Value(5.0)},
        // Seconds a resent search waits for the server: the live search's own default.
        {"search_timeout", Value(10.0)},
        {"local_audio_segments", Value("")},

        // Playback and streaming services.
        {"youtube_enabled", Value(false)},
        {"song_playback_default_player", Value(1)},
        {"spotify_integration_enabled", Value(false)},
        {"appleMusicAffiliateTokenUserDefaultsKey", Value("8pQzr")},
        {"appleMusicFigaroTokenUserDefaultsKey", Value("71846")},
        {"appleMusicCampaignTokenUserDefaultsKey", Value("kovbersdantwilq")},

        // Analytics and logging.
        {"session_duration", Value(300)},
        {"inAppAnalyticsEnabled", Value(true)},

        // History and bookmark sync tuning: batch sizes are integers, the rest seconds.
        {"pull_batch_size", Value(50)},
        {"push_batch_size", Value(50)},
        {"inter_batch_delay", Value(0.0)},
        {"retry_delay", Value(3.0)},
        {"auto_sync_interval", Value(15.0)},
        {"rate_limit_interval", Value(2.0)},
        {"reset_db_minimum_interval", Value(43200.0)},

        // Social and streaming credentials: supplied by the session document, never shipped.
        {"twitter_key", Value("")},
        {"twitter_secret", Value("")},
        {"facebook_appId", Value("")},
        {"VQL_sp_clientID", Value("")},
    };
    return table;
}

void PRVRegisteredDefaults::registerDefaults(platform::UserDefaults& defaults) {
    defaults.registerDefaults(registeredDefaults());
}
