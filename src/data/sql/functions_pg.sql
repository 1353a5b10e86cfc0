-- The functions the program's statements use, on the server engine, with the
-- results the embedded engine gives (see sql_functions.cpp). Run when the
-- server database is created and again by every start-up's upgrade, so a
-- changed definition reaches existing databases. The connection puts the
-- public schema before pg_catalog, so round() and format() here are found
-- before the built-in ones. Each is a pure function of its arguments and is
-- declared parallel safe, so a statement calling one may still be read by
-- several server workers.

-- x = n * p (p a power of ten) rounded to a whole number and divided by p
-- again: halves to even, or away from zero.
CREATE OR REPLACE FUNCTION public.garage_round_scaled(x numeric, p numeric, even boolean) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE
    WHEN abs(x - trunc(x)) > 0.5 OR (abs(x - trunc(x)) = 0.5 AND (NOT even OR mod(trunc(x), 2) <> 0))
      THEN (trunc(x) + sign(x)) / p
    ELSE trunc(x) / p
  END
$$;

-- n rounded at d places (d below 0 counts as 0): halves to even, or away
-- from zero. Exact decimal arithmetic on the value's own digits. Each of
-- these functions is one expression without a FROM, so the server writes
-- it into the calling statement instead of calling it for every row.
CREATE OR REPLACE FUNCTION public.garage_round_decimal(n numeric, d integer, even boolean) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE
    WHEN n IS NULL OR d IS NULL THEN NULL
    WHEN n = 'Infinity'::numeric OR n = '-Infinity'::numeric OR n = 'NaN'::numeric THEN n
    ELSE public.garage_round_scaled(n * power(10::numeric, greatest(d, 0)), power(10::numeric, greatest(d, 0)), even)
  END
$$;

-- A double read as the decimal number its shortest digits spell.
CREATE OR REPLACE FUNCTION public.garage_decimal(v double precision) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN v IS NULL THEN NULL ELSE v::text::numeric END
$$;

CREATE OR REPLACE FUNCTION public.round(v double precision, d integer) RETURNS double precision
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE
    WHEN v IS NULL OR d IS NULL THEN NULL
    WHEN v = 'Infinity'::float8 OR v = '-Infinity'::float8 OR v = 'NaN'::float8 THEN v
    ELSE public.garage_round_decimal(public.garage_decimal(v), d, true)::double precision + 0
  END
$$;

CREATE OR REPLACE FUNCTION public.round(v double precision) RETURNS double precision
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT public.round(v, 0)
$$;

CREATE OR REPLACE FUNCTION public.round(n numeric, d integer) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT public.garage_round_decimal(n, d, true)
$$;

CREATE OR REPLACE FUNCTION public.round(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT public.garage_round_decimal(n, 0, true)
$$;

CREATE OR REPLACE FUNCTION public.round_away(v double precision, d integer) RETURNS double precision
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE
    WHEN v IS NULL OR d IS NULL THEN NULL
    WHEN v = 'Infinity'::float8 OR v = '-Infinity'::float8 OR v = 'NaN'::float8 THEN v
    ELSE public.garage_round_decimal(public.garage_decimal(v), d, false)::double precision + 0
  END
$$;

CREATE OR REPLACE FUNCTION public.round_away(v double precision) RETURNS double precision
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT public.round_away(v, 0)
$$;

CREATE OR REPLACE FUNCTION public.round_away(n numeric, d integer) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT public.garage_round_decimal(n, d, false)
$$;

-- -1 when the value is a number or a text holding one number, else 0.
CREATE OR REPLACE FUNCTION public.isnumeric(v text) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN v ~ '^\s*[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?\s*$' THEN -1 ELSE 0 END
$$;

CREATE OR REPLACE FUNCTION public.isnumeric(v double precision) RETURNS integer
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN v IS NULL THEN 0 ELSE -1 END
$$;

CREATE OR REPLACE FUNCTION public.mid(s text, start integer, len integer) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT substr(s, greatest(start, 1), greatest(len, 0))
$$;

CREATE OR REPLACE FUNCTION public.mid(s text, start integer) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT substr(s, greatest(start, 1))
$$;

-- A number in the general format with 15 significant digits ("5.85", not
-- "5.8500000000000005"); very large and very small ones with an exponent.
CREATE OR REPLACE FUNCTION public.garage_number_text(v double precision) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  magnitude integer;
  digits numeric;
  out text;
BEGIN
  IF v IS NULL THEN
    RETURN NULL;
  END IF;
  IF v = 0 THEN
    RETURN '0';
  END IF;
  magnitude := floor(log(abs(v)::numeric));
  IF magnitude < -5 OR magnitude >= 15 THEN
    RETURN v::text;
  END IF;
  digits := pg_catalog.round(public.garage_decimal(v), 14 - magnitude);
  out := digits::text;
  IF position('.' IN out) > 0 THEN
    out := rtrim(rtrim(out, '0'), '.');
  END IF;
  RETURN out;
END
$$;

CREATE OR REPLACE FUNCTION public.str(v double precision) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN v IS NULL THEN NULL
              WHEN v < 0 THEN public.garage_number_text(v)
              ELSE ' ' || public.garage_number_text(v) END
$$;

-- A value written by a pattern: a number pattern ("0.00") gives the number
-- with that many decimals (halves away from zero, at most four places
-- rounded); a date pattern ("yyyy-mm-dd hh:nn:ss") the date's parts. A text
-- that is no date comes back as it is.
CREATE OR REPLACE FUNCTION public.garage_format_number(n numeric, pattern text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  dot integer := position('.' IN pattern);
  places integer := CASE WHEN dot = 0 THEN 0 ELSE length(pattern) - dot END;
  out text;
BEGIN
  out := pg_catalog.round(coalesce(n, 0), least(places, 4))::text;
  IF places > 4 THEN
    out := out || repeat('0', places - 4);
  END IF;
  RETURN out;
END
$$;

CREATE OR REPLACE FUNCTION public.garage_format_date(v text, pattern text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  t timestamp;
  p text := lower(pattern);
  i integer := 1;
  out text := '';
BEGIN
  BEGIN
    t := trim(v)::timestamp;
  EXCEPTION WHEN others THEN
    RETURN v;
  END;
  WHILE i <= length(p) LOOP
    IF substr(p, i, 4) = 'yyyy' THEN out := out || to_char(t, 'YYYY'); i := i + 4;
    ELSIF substr(p, i, 2) = 'yy' THEN out := out || to_char(t, 'YY'); i := i + 2;
    ELSIF substr(p, i, 2) = 'mm' THEN
      out := out || CASE WHEN right(out, 1) = ':' THEN to_char(t, 'MI') ELSE to_char(t, 'MM') END;
      i := i + 2;
    ELSIF substr(p, i, 2) = 'dd' THEN out := out || to_char(t, 'DD'); i := i + 2;
    ELSIF substr(p, i, 2) = 'hh' THEN out := out || to_char(t, 'HH24'); i := i + 2;
    ELSIF substr(p, i, 2) = 'nn' THEN out := out || to_char(t, 'MI'); i := i + 2;
    ELSIF substr(p, i, 2) = 'ss' THEN out := out || to_char(t, 'SS'); i := i + 2;
    ELSE out := out || substr(pattern, i, 1); i := i + 1;
    END IF;
  END LOOP;
  RETURN out;
END
$$;

CREATE OR REPLACE FUNCTION public.garage_is_number_pattern(pattern text) RETURNS boolean
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT position('0' IN lower(pattern)) > 0 AND position('y' IN lower(pattern)) = 0
$$;

CREATE OR REPLACE FUNCTION public.format(v text, pattern text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE
    WHEN v IS NULL OR pattern IS NULL THEN NULL
    WHEN public.garage_is_number_pattern(pattern) THEN
      public.garage_format_number(CASE WHEN public.isnumeric(v) = -1 THEN trim(v)::numeric ELSE 0 END, pattern)
    ELSE public.garage_format_date(v, pattern)
  END
$$;

CREATE OR REPLACE FUNCTION public.format(v double precision, pattern text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE
    WHEN v IS NULL OR pattern IS NULL THEN NULL
    WHEN public.garage_is_number_pattern(pattern) THEN public.garage_format_number(public.garage_decimal(v), pattern)
    ELSE public.garage_number_text(v)
  END
$$;

CREATE OR REPLACE FUNCTION public.format(v numeric, pattern text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT public.format(v::double precision, pattern)
$$;
