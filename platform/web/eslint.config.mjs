// The page's own scripts held to the oldest browsers the page runs on (README, the browser
// section): no syntax past ES2021, and no API that one of them lacks unless the line checks for it
// and says so (an eslint-disable comment with "checked here"). tests/web/baseline-check.mjs runs it
// over glumpo-pre.js, page/*.js, the worker and the page's inline scripts.
import compat from 'eslint-plugin-compat';

export const baseline = ['safari >= 15', 'ios_saf >= 15', 'firefox >= 115', 'chrome >= 100'];

// What eslint-plugin-compat cannot see: properties of objects whose type it cannot tell.
const newer = (property, since, object) =>
  Object.assign(object ? { object } : {}, { property, message: `not before ${since}: check for it first` });

export default [
  {
    files: ['**/*.js'],
    languageOptions: { ecmaVersion: 2021, sourceType: 'script' },
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    plugins: { compat },
    // Every use counts, inside an if or not: a check is said on its line.
    settings: { browsers: baseline, lintAllEsApis: true, ignoreConditionalChecks: true },
    rules: {
      'compat/compat': 'error',
      'no-restricted-properties': ['error',
        newer('fontBoundingBoxAscent', 'Firefox 116'),
        newer('fontBoundingBoxDescent', 'Firefox 116'),
        newer('requestFullscreen', 'Safari 16.4'),
        newer('at', 'Safari 15.4'),
        newer('findLast', 'Safari 15.4'),
        newer('findLastIndex', 'Safari 15.4'),
        newer('timeout', 'Safari 16', 'AbortSignal'),
        newer('any', 'Safari 17.4', 'AbortSignal')],
    },
  },
];
